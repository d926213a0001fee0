#!/usr/bin/env python3
"""The layer check sees a folder cycle closed through a header generated at build time.

Builds two small trees: core/a includes core/b's generated header, and core/b includes core/a's header.
The generated header exists only as its generator's include line (no build folder) in one tree, and as a
copy in a build folder in the other. Both must fail with the cycle; a tree without the back edge passes.

Usage: check_layers_generated.py <path of check-layers.py>
"""

import pathlib
import subprocess
import sys
import tempfile


def write(path: pathlib.Path, text: str):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def run(script: str, root: pathlib.Path):
    done = subprocess.run([sys.executable, script, str(root)], capture_output=True, text=True)
    return done.returncode, done.stdout


def tree(root: pathlib.Path, back_edge: bool, in_build: bool):
    write(root / "app/core/a/A.h", '#pragma once\n#include "core/b/Table.h"\n')
    write(root / "app/core/b/Rules.h", "#pragma once\n")
    body = '#include "core/a/A.h"' if back_edge else '#include "core/b/Rules.h"'
    if in_build:
        write(root / "build/app/core/b/Table.h", "#pragma once\n" + body + "\n")
    else:
        write(root / "app/core/b/generate.py", "LINES = ['" + body + "']\n")


def main():
    script = sys.argv[1]
    failures = []
    for in_build in (False, True):
        for back_edge in (True, False):
            with tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                tree(root, back_edge, in_build)
                status, output = run(script, root)
                cycle = "folder cycle in app/core/" in output
                if back_edge and (status == 0 or not cycle):
                    failures.append(f"cycle through a generated header missed (in build: {in_build}): {output}")
                if not back_edge and status != 0:
                    failures.append(f"tree without a cycle failed (in build: {in_build}): {output}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
