#!/usr/bin/env python3
"""Fails when a QML text item may draw data as markup.

A Text, Label, TextEdit or TextArea guesses its format unless told (`AutoText`): a provider, metadata or
user text that holds `<b>` or `<img src=...>` would be drawn as rich text and its images fetched. So every
such item whose `text:` is bound to anything but the application's own words (qml_data_texts.py) states
its `textFormat`.

Usage: check-plain-text.py [repository root] [--fix]   (exit status 1 and one line per fault)
       --fix inserts `textFormat: Text.PlainText` after each faulty `text:` binding.
"""

import pathlib
import sys

from qml_data_texts import data_texts, qml_files


def faults_in(path: pathlib.Path):
    source = path.read_text(encoding="utf-8")
    found = [text for text in data_texts(source) if "textFormat" not in text.properties]
    return source, found


def fix(path, source, found):
    """Inserts textFormat after each faulty text binding, last first so offsets hold."""
    for _, offset, expression_end, *_ in sorted(found, key=lambda text: text.offset, reverse=True):
        line_start = source.rfind("\n", 0, offset) + 1
        if source[expression_end:expression_end + 1] == "\n" and not source[line_start:offset].strip():
            indent = source[line_start:offset]
            source = source[:expression_end] + "\n" + indent + "textFormat: Text.PlainText" + source[expression_end:]
        else:
            source = source[:expression_end] + "; textFormat: Text.PlainText" + source[expression_end:]
    path.write_text(source, encoding="utf-8")


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    faults = 0
    for path in qml_files(root):
        source, found = faults_in(path)
        for text in found:
            print(f"{path.relative_to(root)}:{text.line}: {text.kind} shows `{text.expression}` without a "
                  "textFormat (data is plain text: add `textFormat: Text.PlainText`)")
        faults += len(found)
        if found and "--fix" in argv:
            fix(path, source, found)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
