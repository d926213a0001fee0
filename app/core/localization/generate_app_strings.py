#!/usr/bin/env python3
"""Writes the AppStrings header and the built-in text table from AppStrings.json.

AppStrings.json is the one list of text keys and their texts in every language. From it this script
writes AppStrings.h (the template AppStrings.h.in with one accessor per key filled in) and
AppStringsGenerated.cpp (the table as constant data, and the accessors' bodies). It stops with an
error when a key is malformed or repeated, or a language lacks a text.
"""

import json
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "cmake"))
from generator_support import TableError, fill_template, run_generator, write_if_changed  # noqa: E402

KEY_PATTERN = re.compile(r"^[a-z][a-z0-9_]*$")
PLACEHOLDER_PATTERN = re.compile(r"\{([a-z]+)\}")
# Placeholders whose argument is a count written in decimal; the others take a text.
INTEGER_PLACEHOLDERS = {"count"}
# Accessor names that C++, JavaScript or Qt reserve get "Text" appended (`continue` -> `continueText`).
RESERVED_NAMES = set("""
    alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t
    class compl concept const consteval constexpr constinit const_cast continue co_await co_return
    co_yield decltype default delete do double dynamic_cast else enum explicit export extern false float
    for friend goto if inline int long mutable namespace new noexcept not not_eq nullptr operator or
    or_eq private protected public register reinterpret_cast requires return short signed sizeof static
    static_assert static_cast struct switch template this thread_local throw true try typedef typeid
    typename union unsigned using virtual void volatile wchar_t while xor xor_eq
    await debugger function implements import in instanceof interface let null package super typeof
    var with yield
    emit foreach forever signals slots
""".split())


def accessor_name(key):
    first, *rest = key.split("_")
    name = first + "".join(part[:1].upper() + part[1:] for part in rest)
    return name + "Text" if name in RESERVED_NAMES else name


def cpp_literal(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    return 'u"' + escaped + '"'


def load_table(path):
    with open(path, encoding="utf-8") as file:
        document = json.load(file)
    languages = document.get("languages")
    if not languages or "en" not in languages or len(set(languages)) != len(languages):
        raise TableError("'languages' must list distinct codes including \"en\"")
    entries = document.get("texts")
    if not entries:
        raise TableError("'texts' is empty")
    allowed_fields = {"key", "accessor", *languages}
    seen_keys, seen_names = set(), set()
    for entry in entries:
        key = entry.get("key", "")
        if not KEY_PATTERN.match(key):
            raise TableError(f"malformed key {key!r}")
        if key in seen_keys:
            raise TableError(f"key {key!r} appears twice")
        seen_keys.add(key)
        unknown = set(entry) - allowed_fields
        if unknown:
            raise TableError(f"key {key!r} has unknown fields {sorted(unknown)}")
        for language in languages:
            if not isinstance(entry.get(language), str):
                raise TableError(f"key {key!r} has no text in {language!r}")
        if entry.get("accessor", True):
            name = accessor_name(key)
            if name in seen_names:
                raise TableError(f"two keys give the accessor {name!r}")
            seen_names.add(name)
            if len(set(PLACEHOLDER_PATTERN.findall(entry["en"]))) > 1:
                raise TableError(f"key {key!r} has more than one kind of placeholder")
    return languages, entries


def accessors(entries):
    """(name, key, placeholder or None, English text) of every key that has an accessor."""
    result = []
    for entry in entries:
        if entry.get("accessor", True):
            markers = PLACEHOLDER_PATTERN.findall(entry["en"])
            result.append((accessor_name(entry["key"]), entry["key"], markers[0] if markers else None,
                           entry["en"]))
    return result


def argument(placeholder):
    return f"int {placeholder}" if placeholder in INTEGER_PLACEHOLDERS else f"const QString& {placeholder}"


def write_header(template_path, output_path, items):
    properties, declarations = [], []
    for name, _key, placeholder, english in items:
        if placeholder is None:
            properties.append(f"Q_PROPERTY(QString {name} READ {name} CONSTANT)")
            declarations.append(f"QString {name}() const; // {json.dumps(english, ensure_ascii=False)}")
    for name, _key, placeholder, english in items:
        if placeholder is not None:
            declarations.append(f"Q_INVOKABLE QString {name}({argument(placeholder)}) const; "
                                f"// {json.dumps(english, ensure_ascii=False)}")

    lines = fill_template(template_path, {"// @GENERATED_PROPERTIES@": properties,
                                          "// @GENERATED_ACCESSORS@": declarations})
    banner = "// Generated from AppStrings.h.in and AppStrings.json by generate_app_strings.py; do not edit.\n"
    write_if_changed(output_path, banner + "\n".join(lines) + "\n")


def write_source(output_path, languages, entries, items):
    out = ["// Generated from AppStrings.json by generate_app_strings.py; do not edit.",
           '#include "AppStrings.h"',
           "",
           '#include "core/localization/StringTable.h"',
           "",
           "#include <iterator>",
           "#include <string_view>",
           "",
           "namespace {",
           "constexpr std::u16string_view kLanguages[] = {"
           + ", ".join(cpp_literal(language) for language in languages) + "};",
           "",
           "constexpr std::u16string_view kKeys[] = {"]
    out += [f"    {cpp_literal(entry['key'])}," for entry in entries]
    out += ["};", "",
            "// One row per language, in the order of kLanguages; one text per key, in the order of kKeys.",
            "constexpr std::u16string_view kTexts[][std::size(kKeys)] = {"]
    for language in languages:
        out.append(f"    {{ // {language}")
        out += [f"        {cpp_literal(entry[language])}," for entry in entries]
        out.append("    },")
    out += ["};",
            "static_assert(std::size(kTexts) == std::size(kLanguages));",
            "} // namespace",
            "",
            "const StringTable& appStringsTable()",
            "{",
            "    static const StringTable table = StringTable::fromConstants(kLanguages, kKeys, &kTexts[0][0]);",
            "    return table;",
            "}"]
    for name, key, placeholder, _english in items:
        out.append("")
        if placeholder is None:
            out += [f"QString AppStrings::{name}() const",
                    "{",
                    f'    return _text(QStringLiteral("{key}"));',
                    "}"]
        else:
            value = f"QString::number({placeholder})" if placeholder in INTEGER_PLACEHOLDERS else placeholder
            out += [f"QString AppStrings::{name}({argument(placeholder)}) const",
                    "{",
                    f'    return replacePlaceholder(_text(QStringLiteral("{key}")), u"{{{placeholder}}}", {value});',
                    "}"]
    write_if_changed(output_path, "\n".join(out) + "\n")


def generate(table, header_template, output_dir):
    languages, entries = load_table(table)
    items = accessors(entries)
    write_header(header_template, output_dir / "AppStrings.h", items)
    write_source(output_dir / "AppStringsGenerated.cpp", languages, entries, items)


if __name__ == "__main__":
    sys.exit(run_generator(__doc__, generate))
