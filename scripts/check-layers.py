#!/usr/bin/env python3
"""Fails when the app's folders depend on each other against the layering in docs/ARCHITECTURE.md.

  app/core/      includes nothing from app/ui/ or app/features/, holds no QML, and its areas form no cycle
  app/ui/        includes nothing from app/features/
  app/features/  a screen family includes nothing from another one, and opens no HTTP client itself
  player API     only app/core/xtream/ puts a user name or password into a request

Headers generated at build time (core/settings/PreferenceTable.h, core/localization/AppStrings.h, ...)
count for the folder they are included from; their own includes are read from their generator's output in
a build folder when one exists, else from the generator script's include lines.

Usage: check-layers.py [repository root]   (exit status 1 and one line per fault when a rule is broken)
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
# A credential put into a query: a query pair, a query item or query text. JSON member reads and
# preference key names do not take these forms.
CREDENTIAL_QUERY = re.compile(
    r'\{\s*(?:QStringLiteral|QLatin1String|QString::fromLatin1)?\(?\s*"(?:username|password)"\s*\)?\s*,'
    r'|addQueryItem\(\s*(?:QStringLiteral|QLatin1String)?\(?\s*"(?:username|password)"'
    r'|"[^"\n]*[?&](?:username|password)=')
HTTP_CLIENT = re.compile(r'\bHttpClient\b')
SOURCE_SUFFIXES = {".h", ".cpp", ".in"}


def area_of(relative: pathlib.PurePosixPath):
    """The layer unit a file belongs to: core/<area> (network counted per sub-folder), ui, features/<x>."""
    parts = relative.parts
    if len(parts) < 3 or parts[0] != "app":
        return None
    if parts[1] == "core":
        if parts[2] == "network" and len(parts) > 4:
            return "core/network/" + parts[3]
        return "core/" + parts[2] if len(parts) > 3 else "core"
    if parts[1] == "features" and len(parts) > 3:
        return "features/" + parts[2]
    if parts[1] == "ui":
        return "ui"
    return None


def resolve(root: pathlib.Path, source: pathlib.Path, include: str, core_dirs):
    """The app file an include names, or None for anything outside app/ (Qt, libraries). A header generated
    at build time resolves to where it would lie in app/ when its folder exists there."""
    app = root / "app"
    for candidate in (app / include, source.parent / include):
        if candidate.is_file():
            return candidate
    # The core library lets its areas include each other's headers by bare name.
    if "/" not in include and source.is_relative_to(app / "core"):
        for folder in core_dirs:
            if (folder / include).is_file():
                return folder / include
    generated = app / include
    if "/" in include and include.endswith(".h") and generated.parent.is_dir():
        return generated
    return None


def generated_text(root: pathlib.Path, header: pathlib.Path):
    """The include lines of a generated header: the newest copy in a build folder, else the lines its
    generator script writes (an #include inside a quoted string)."""
    relative = header.relative_to(root / "app")
    copies = sorted((p for p in root.glob("build*/**/" + relative.as_posix()) if p.is_file()),
                    key=lambda p: p.stat().st_mtime)
    if copies:
        return copies[-1].read_text(encoding="utf-8", errors="replace")
    lines = []
    for script in header.parent.glob("*.py"):
        for match in re.finditer(r"#include \"([^\"]+)\"", script.read_text(encoding="utf-8")):
            lines.append(f'#include "{match.group(1)}"')
    return "\n".join(lines)


def find_cycle(graph):
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for target in sorted(graph.get(node, ())):
            if state.get(target) == "open":
                return stack[stack.index(target):] + [target]
            if target not in state:
                cycle = visit(target)
                if cycle:
                    return cycle
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    root = root.resolve()
    app = root / "app"
    core_dirs = sorted(p for p in (app / "core").rglob("*") if p.is_dir())
    faults = []
    graph = {}

    generated = set()
    for path in sorted(app.rglob("*")):
        if not path.is_file():
            continue
        for match in INCLUDE.finditer(path.read_text(encoding="utf-8", errors="replace")
                                      if path.suffix in SOURCE_SUFFIXES else ""):
            target = resolve(root, path, match.group(1), core_dirs)
            if target is not None and not target.is_file():
                generated.add(target)

    for path in sorted(app.rglob("*")) + sorted(generated):
        if not path.is_file() and path not in generated:
            continue
        relative = pathlib.PurePosixPath(path.relative_to(root).as_posix())
        where = area_of(relative)
        if path.suffix == ".qml" and where and where.startswith("core"):
            faults.append(f"{relative}: QML file in app/core/ (views live in app/ui/ or app/features/)")
        if path.suffix not in SOURCE_SUFFIXES or where is None:
            continue
        text = generated_text(root, path) if path in generated else path.read_text(encoding="utf-8", errors="replace")

        if not relative.as_posix().startswith("app/core/xtream/"):
            for match in CREDENTIAL_QUERY.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                faults.append(f"{relative}:{line}: player API credentials outside app/core/xtream/")
        if where.startswith("features/") and HTTP_CLIENT.search(text):
            faults.append(f"{relative}: a screen uses HttpClient itself (ask a service in app/core/)")

        for match in INCLUDE.finditer(text):
            target = resolve(root, path, match.group(1), core_dirs)
            if target is None:
                continue
            target_area = area_of(pathlib.PurePosixPath(target.relative_to(root).as_posix()))
            if target_area is None or target_area == where:
                continue
            line = text.count("\n", 0, match.start()) + 1
            include = match.group(1)
            if where.startswith("core") and not target_area.startswith("core"):
                faults.append(f"{relative}:{line}: core includes {include} from {target_area}")
            elif where == "ui" and target_area.startswith("features/"):
                faults.append(f"{relative}:{line}: ui includes {include} from {target_area}")
            elif where.startswith("features/") and target_area.startswith("features/"):
                faults.append(f"{relative}:{line}: {where} includes {include} from {target_area}")
            if where.startswith("core/") and target_area.startswith("core/"):
                graph.setdefault(where, set()).add(target_area)

    cycle = find_cycle(graph)
    if cycle:
        faults.append("folder cycle in app/core/: " + " -> ".join(cycle))

    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check failed: {len(faults)} fault(s)")
        return 1
    print("layer check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
