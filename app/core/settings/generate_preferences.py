#!/usr/bin/env python3
"""Writes the preference table and the AppSettings object from Preferences.json.

Preferences.json is the one list of the preferences store's keys. From it this script writes
PreferenceTable.h (the key constants of every group, and one typed setting per value in namespace
Settings), AppSettings.h (the template AppSettings.h.in with one property per setting filled in) and
AppSettingsGenerated.cpp (the properties' bodies). It stops with an error when a key is malformed or
repeated, or a default breaks its own rule.
"""

import json
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "cmake"))
from generator_support import TableError, fill_template, run_generator, write_if_changed  # noqa: E402

KEY_PATTERN = re.compile(r"^[a-z][a-z0-9_]*$")
NAME_PATTERN = re.compile(r"^[a-z][A-Za-z0-9]*$")
CONSTANT_PATTERN = re.compile(r"^k[A-Z][A-Za-z0-9]*$")
NAMESPACE_PATTERN = re.compile(r"^[A-Z][A-Za-z0-9]*$")
RULES = {"liveStreamType", "aspectModeName"}
# The C++ type of each setting type and the descriptor that holds it.
TYPES = {
    "real": ("double", "RealSetting"),
    "integer": ("qint64", "IntegerSetting"),
    "text": ("QString", "TextSetting"),
    "bool": ("bool", "BoolSetting"),
}
# The element type of the choices of the types that have them.
CHOICE_TYPES = {"real": "double", "text": "QLatin1String"}
SETTING_FIELDS = {"key", "name", "type", "default", "min", "max", "choices", "rule", "qml", "why"}
GROUP_KEY_FIELDS = {"key", "name", "type", "prefix", "lists", "why"}


def latin1(text):
    return 'QLatin1String("' + text.replace("\\", "\\\\").replace('"', '\\"') + '")'


def number(value, kind):
    if kind == "real":
        return repr(float(value))
    return f"Q_INT64_C({int(value)})"


def literal(value, kind):
    if kind == "text":
        return latin1(value)
    if kind == "bool":
        return "true" if value else "false"
    return number(value, kind)


def optional(value, kind):
    return "std::nullopt" if value is None else number(value, kind)


def check_value(setting, value, kind):
    valid = {
        "real": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
        "integer": lambda v: isinstance(v, int) and not isinstance(v, bool),
        "text": lambda v: isinstance(v, str),
        "bool": lambda v: isinstance(v, bool),
    }[kind]
    if not valid(value):
        raise TableError(f"setting {setting['key']!r}: {value!r} is not of type {kind}")


def check_setting(setting):
    key = setting.get("key", "")
    unknown = set(setting) - SETTING_FIELDS
    if unknown:
        raise TableError(f"setting {key!r} has unknown fields {sorted(unknown)}")
    if not NAME_PATTERN.match(setting.get("name", "")):
        raise TableError(f"setting {key!r} has a malformed name")
    kind = setting.get("type")
    if kind not in TYPES:
        raise TableError(f"setting {key!r} has an unknown type {kind!r}")
    if "default" not in setting:
        raise TableError(f"setting {key!r} has no default")
    default = setting["default"]
    check_value(setting, default, kind)
    for bound in ("min", "max"):
        if bound in setting:
            if kind not in ("real", "integer"):
                raise TableError(f"setting {key!r}: only numbers have a {bound}")
            check_value(setting, setting[bound], kind)
    if setting.get("min", default) > default or setting.get("max", default) < default:
        raise TableError(f"setting {key!r}: the default lies outside the range")
    if "choices" in setting:
        if kind not in CHOICE_TYPES:
            raise TableError(f"setting {key!r}: only reals and texts have choices")
        for choice in setting["choices"]:
            check_value(setting, choice, kind)
        if default not in setting["choices"]:
            raise TableError(f"setting {key!r}: the default is not among the choices")
    if "rule" in setting and (kind != "text" or setting["rule"] not in RULES):
        raise TableError(f"setting {key!r}: unknown rule {setting['rule']!r}")
    if setting.get("qml", "write") not in ("read", "write"):
        raise TableError(f"setting {key!r}: qml is \"read\" or \"write\"")


def load_table(path):
    with open(path, encoding="utf-8") as file:
        document = json.load(file)
    settings = document.get("settings") or []
    groups = document.get("groups") or []
    seen_keys, seen_names = set(), set()

    def claim(key, name, where):
        if not KEY_PATTERN.match(key):
            raise TableError(f"malformed key {key!r}")
        if key in seen_keys:
            raise TableError(f"key {key!r} appears twice")
        seen_keys.add(key)
        if name is not None:
            if (where, name) in seen_names:
                raise TableError(f"name {name!r} appears twice in {where}")
            seen_names.add((where, name))

    for setting in settings:
        check_setting(setting)
        claim(setting["key"], setting["name"], "Settings")
    for group in groups:
        namespace = group.get("namespace", "")
        if not NAMESPACE_PATTERN.match(namespace) or namespace == "Settings":
            raise TableError(f"malformed group namespace {namespace!r}")
        for entry in group.get("keys") or []:
            unknown = set(entry) - GROUP_KEY_FIELDS
            if unknown:
                raise TableError(f"key {entry.get('key')!r} has unknown fields {sorted(unknown)}")
            name = entry.get("name")
            if name is not None and not CONSTANT_PATTERN.match(name):
                raise TableError(f"key {entry.get('key')!r} has a malformed name")
            if name is None and not entry.get("lists"):
                raise TableError(f"key {entry.get('key')!r} has neither a name nor a list")
            claim(entry.get("key", ""), name, namespace)
    return settings, groups


def comment(entry, indent=""):
    return [f"{indent}// {entry['why'][:1].upper()}{entry['why'][1:]}."] if entry.get("why") else []


def write_table(output_path, settings, groups):
    out = ["// Generated from Preferences.json by generate_preferences.py; do not edit.",
           "#pragma once",
           "",
           '#include "core/settings/PreferenceSetting.h"',
           '#include "core/settings/SettingRules.h"',
           "",
           "#include <QLatin1String>",
           "#include <QtGlobal>",
           "",
           "#include <optional>"]
    for group in groups:
        out += ["", f"namespace {group['namespace']} {{"]
        lists = {}
        for entry in group["keys"]:
            value = latin1(entry["key"])
            if entry.get("name"):
                out += comment(entry)
                out.append(f"inline constexpr QLatin1String {entry['name']}{{\"{entry['key']}\"}};")
                value = entry["name"]
            for list_name in entry.get("lists", []):
                lists.setdefault(list_name, []).append(value)
        for list_name, values in lists.items():
            out.append(f"inline constexpr QLatin1String {list_name}[] = {{{', '.join(values)}}};")
        out.append(f"}} // namespace {group['namespace']}")

    out += ["", "namespace Settings {"]
    for setting in settings:
        name, kind = setting["name"], setting["type"]
        out += comment(setting)
        fields = [latin1(setting["key"]), literal(setting["default"], kind)]
        if kind in ("real", "integer"):
            fields += [optional(setting.get("min"), kind), optional(setting.get("max"), kind)]
        if kind in CHOICE_TYPES:
            fields.append("{}")
            if "choices" in setting:
                values = ", ".join(literal(choice, kind) for choice in setting["choices"])
                out.append(f"inline constexpr {CHOICE_TYPES[kind]} {name}Choices[] = {{{values}}};")
                fields[-1] = f"{name}Choices"
        if kind == "text":
            fields.append(f"&SettingRules::{setting['rule']}" if "rule" in setting else "nullptr")
        out.append(f"inline constexpr {TYPES[kind][1]} {name}{{{', '.join(fields)}}};")
    out.append("} // namespace Settings")
    write_if_changed(output_path, "\n".join(out) + "\n")


def argument(setting):
    cpp = TYPES[setting["type"]][0]
    return f"const {cpp}& value" if cpp == "QString" else f"{cpp} value"


def setter_name(name):
    return "set" + name[:1].upper() + name[1:]


def choices_type(setting):
    return "QStringList" if setting["type"] == "text" else "QList<double>"


def write_header(template_path, output_path, settings):
    properties, accessors, signals = [], [], []
    for setting in settings:
        name, cpp = setting["name"], TYPES[setting["type"]][0]
        writable = setting.get("qml", "write") == "write"
        write = f" WRITE {setter_name(name)}" if writable else ""
        properties.append(f"Q_PROPERTY({cpp} {name} READ {name}{write} NOTIFY {name}Changed)")
        accessors.append(f"{cpp} {name}() const;")
        if writable:
            accessors.append(f"void {setter_name(name)}({argument(setting)});")
        signals.append(f"void {name}Changed();")
        if "choices" in setting:
            properties.append(f"Q_PROPERTY({choices_type(setting)} {name}Choices READ {name}Choices CONSTANT)")
            accessors.append(f"static {choices_type(setting)} {name}Choices();")
    lines = fill_template(template_path, {"// @GENERATED_PROPERTIES@": properties,
                                          "// @GENERATED_ACCESSORS@": accessors,
                                          "// @GENERATED_SIGNALS@": signals})
    banner = "// Generated from AppSettings.h.in and Preferences.json by generate_preferences.py; do not edit.\n"
    write_if_changed(output_path, banner + "\n".join(lines) + "\n")


def write_source(output_path, settings):
    out = ["// Generated from Preferences.json by generate_preferences.py; do not edit.",
           '#include "AppSettings.h"',
           "",
           "#include <iterator>"]
    for setting in settings:
        name, cpp = setting["name"], TYPES[setting["type"]][0]
        out += ["",
                f"{cpp} AppSettings::{name}() const",
                "{",
                f"    return current(Settings::{name});",
                "}"]
        if setting.get("qml", "write") == "write":
            out += ["",
                    f"void AppSettings::{setter_name(name)}({argument(setting)})",
                    "{",
                    f"    store(Settings::{name}, value);",
                    "}"]
        if "choices" in setting:
            if setting["type"] == "text":
                body = f"Settings::{name}.choiceList()"
            else:
                body = f"{{std::cbegin(Settings::{name}Choices), std::cend(Settings::{name}Choices)}}"
            out += ["",
                    f"{choices_type(setting)} AppSettings::{name}Choices()",
                    "{",
                    f"    return {body};",
                    "}"]
    out += ["",
            "void AppSettings::notifyChanged(const QString& key)",
            "{"]
    for setting in settings:
        out += [f"    if (key == Settings::{setting['name']}.key) {{",
                f"        emit {setting['name']}Changed();",
                "        return;",
                "    }"]
    out.append("}")
    write_if_changed(output_path, "\n".join(out) + "\n")


def generate(table, header_template, output_dir):
    settings, groups = load_table(table)
    write_table(output_dir / "PreferenceTable.h", settings, groups)
    write_header(header_template, output_dir / "AppSettings.h", settings)
    write_source(output_dir / "AppSettingsGenerated.cpp", settings)


if __name__ == "__main__":
    sys.exit(run_generator(__doc__, generate))
