"""The QML text items whose `text` is bound to data (provider, metadata or user texts) rather than the
application's own words, for the checks on how such texts are drawn.

The application's own words are string literals and lookups of the application's texts:
`Strings.current.<key>`, `Strings.current._text("<key>")`, `qsTr("...")`, joined with `+`, and chosen by a
condition (`cond ? a : b`, where only the branches count).
"""

import pathlib
import re
from typing import NamedTuple

TEXT_TYPES = {"Text", "Label", "TextEdit", "TextArea"}
OBJECT = re.compile(r"\b([A-Z]\w*)\s*\{")
APP_TEXT = re.compile(
    r'Strings\.current\._text\(\s*S\s*\)|Strings\.current\.\w+|qsTr\(\s*S\s*(?:,\s*S\s*)?\)')
WORDS = re.compile(r"^S(?:\s*\+\s*S)*$")


def blank_strings_and_comments(source):
    """The source with comments blanked and each string literal's contents replaced by spaces, offsets kept."""
    out = list(source)
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            end = source.find("\n", i)
            end = n if end < 0 else end
            for k in range(i, end):
                out[k] = " "
            i = end
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            for k in range(i, end):
                if source[k] != "\n":
                    out[k] = " "
            i = end
        elif c in "\"'`":
            k = i + 1
            while k < n and source[k] != c:
                if source[k] == "\\":
                    out[k] = " "
                    k += 1
                if k < n and source[k] != "\n":
                    out[k] = " "
                k += 1
            i = k + 1
        else:
            i += 1
    return "".join(out)


def matching_brace(text, start):
    depth = 0
    for k in range(start, len(text)):
        if text[k] in "{([":
            depth += 1
        elif text[k] in "})]":
            depth -= 1
            if depth == 0:
                return k
    return len(text) - 1


def statements(blank, start, end):
    """The block's own statements as (offset, text) pairs: nested blocks and brackets are skipped."""
    result, current, current_start = [], [], start
    k = start
    while k < end:
        c = blank[k]
        if c in "{([":
            close = matching_brace(blank, k)
            current.append(blank[k:close + 1])
            k = close + 1
            continue
        if c in "\n;":
            if "".join(current).strip():
                result.append((current_start, "".join(current)))
            current, current_start = [], k + 1
        else:
            if not current and c.isspace():
                current_start = k + 1
            else:
                current.append(c)
        k += 1
    if "".join(current).strip():
        result.append((current_start, "".join(current)))
    return result


def is_app_words(expression):
    """True when the expression can only give literals and the application's own texts."""
    value = re.sub(r"\s+", " ", expression).strip()
    value = re.sub(r"\"\s*\"|'\s*'|`\s*`", "S", value.replace('" "', "S"))
    value = re.sub(r'"[^"]*"|\'[^\']*\'', "S", value)
    value = APP_TEXT.sub("S", value)
    value = value.strip()
    if value.startswith("(") and value.endswith(")"):
        value = value[1:-1].strip()
    if "?" in value:
        branches = re.split(r"[?:]", value.split("?", 1)[1])
    else:
        branches = [value]
    return all(WORDS.match(branch.strip()) for branch in branches)


class DataText(NamedTuple):
    line: int
    # Where its `text` binding starts and ends in the source.
    offset: int
    expression_end: int
    kind: str
    expression: str
    # Each of the item's own property names with its value as written.
    properties: dict


def qml_files(root: pathlib.Path):
    """The QML files of the app and the host program, in a stable order."""
    for folder in ("app", "Runner"):
        yield from sorted((root / folder).rglob("*.qml"))


def data_texts(source):
    """Each text item of `source` bound to data, as a DataText."""
    blank = blank_strings_and_comments(source)
    found = []
    for match in OBJECT.finditer(blank):
        if match.group(1) not in TEXT_TYPES:
            continue
        open_brace = match.end() - 1
        close = matching_brace(blank, open_brace)
        own = statements(blank, open_brace + 1, close)
        # Each own property's offset and its value as written.
        names = {}
        for offset, statement in own:
            m = re.match(r"\s*([\w.]+)\s*:(.*)$", statement, re.S)
            if m:
                names[m.group(1)] = (offset, source[offset:offset + len(statement)].split(":", 1)[1].strip())
        if "text" not in names:
            continue
        offset, _ = names["text"]
        # The expression as written, strings included.
        expression_end = offset
        while expression_end < close and blank[expression_end] not in "\n;":
            if blank[expression_end] in "{([":
                expression_end = matching_brace(blank, expression_end)
            expression_end += 1
        written = source[offset:expression_end].split(":", 1)[1]
        if is_app_words(written):
            continue
        line = source.count("\n", 0, offset) + 1
        properties = {name: value for name, (_, value) in names.items()}
        found.append(DataText(line, offset, expression_end, match.group(1), written.strip(), properties))
    return found


