#!/usr/bin/env python3
"""Fails when a QML text item bound to data stands in a row, card or header aligned by its own letters.

A Text or Label whose alignment is left unset aligns by the direction of its first letters: an Arabic
channel name in an English list stands at the right, away from its logo, and a Latin one at the left of an
Arabic row. So every one-line item whose `text:` is bound to anything but the application's own words
(qml_data_texts.py) and that is given a width (`width`, `Layout.fillWidth`, `anchors.fill`, or both
`anchors.left` and `anchors.right`) states its `horizontalAlignment`; `Text.AlignLeft` is mirrored to the
right in Arabic. Wrapped texts (`wrapMode`) are paragraphs, which read best aligned by their own language.

Usage: check-text-alignment.py [repository root]   (exit status 1 and one line per fault)
"""

import pathlib
import sys

from qml_data_texts import data_texts, qml_files


def has_width(properties):
    return ("width" in properties or properties.get("Layout.fillWidth") == "true" or "anchors.fill" in properties
            or ("anchors.left" in properties and "anchors.right" in properties))


def faults_in(path: pathlib.Path):
    return [text for text in data_texts(path.read_text(encoding="utf-8"))
            if has_width(text.properties) and "wrapMode" not in text.properties
            and "horizontalAlignment" not in text.properties]


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = 0
    for path in qml_files(root):
        for text in faults_in(path):
            print(f"{path.relative_to(root)}:{text.line}: {text.kind} shows `{text.expression}` in a width of "
                  "its own without a horizontalAlignment (add `horizontalAlignment: Text.AlignLeft`)")
            faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
