"""What the build's source generators share: the command line, the template filling and the writing.

Each generator reads one JSON table and a header template and writes its files into an output folder;
a file is only rewritten when its text changed, so an unchanged table rebuilds nothing.
"""

import argparse
import json
import sys
from pathlib import Path


class TableError(Exception):
    pass


def fill_template(template_path, markers):
    """The template's lines with each marker line replaced by its generated lines, indented alike."""
    markers = dict(markers)
    lines = []
    for line in Path(template_path).read_text(encoding="utf-8").splitlines():
        marker = line.strip()
        if marker in markers:
            indent = line[: len(line) - len(line.lstrip())]
            lines.extend(indent + generated for generated in markers.pop(marker))
        else:
            lines.append(line)
    if markers:
        raise TableError(f"template lacks {sorted(markers)}")
    return lines


def write_if_changed(path, content):
    path = Path(path)
    if path.exists() and path.read_text(encoding="utf-8") == content:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(content, encoding="utf-8")


def run_generator(description, generate):
    """Runs generate(table, header_template, output_dir) from the command line; 1 when the table is bad."""
    parser = argparse.ArgumentParser(description=description.splitlines()[0])
    parser.add_argument("--table", required=True)
    parser.add_argument("--header-template", required=True)
    parser.add_argument("--output-dir", required=True)
    args = parser.parse_args()
    try:
        generate(args.table, args.header_template, Path(args.output_dir))
    except (TableError, json.JSONDecodeError, OSError) as error:
        print(f"{args.table}: {error}", file=sys.stderr)
        return 1
    return 0
