#!/usr/bin/env python3
"""Checks that includes run one way between the layers of src/.

A file's first folder is its layer (src/CMakeLists.txt lists them bottom to top). A file may
include its own layer and the layers below it, with these rules on top:
  - a screen (screens/<name>/) includes no other screen;
  - nothing but main.cpp includes app/;
  - base and data include no Qt module other than QtCore and QtSql, in any spelling
    (<QtWidgets/QLabel>, <QLabel>, indented, "#  include");
  - the folders form no include cycle, and the base's files form none among themselves.

    check_layers.py SRC QT_INCLUDE_ROOT LAYER...        check the tree
    check_layers.py --self-test SRC QT_INCLUDE_ROOT LAYER...
                                    plant one include of each kind in a copy and expect
                                    every plant to be caught (and the clean copy to pass)
"""
import os
import re
import shutil
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
DATA_MODULES = {"QtCore", "QtSql"}


def sources(src):
    for root, _, files in os.walk(src):
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(root, name)
                yield os.path.relpath(path, src).replace(os.sep, "/")


def includes(src, rel):
    with open(os.path.join(src, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2), line.strip()


def resolve_quoted(src, rel, name):
    """The file under src a quoted include names, or None (generated or outside)."""
    here = os.path.dirname(os.path.join(src, rel))
    for base in (here, src):
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            inside = os.path.relpath(path, src).replace(os.sep, "/")
            return None if inside.startswith("../") else inside
    return None


def qt_module(qt_root, name):
    """The Qt module an angle include belongs to, or None when it is not Qt's."""
    first = name.split("/")[0]
    if "/" in name and first.startswith("Qt"):
        return first
    if not name.startswith("Q"):
        return None
    for module in sorted(os.listdir(qt_root)):
        if os.path.isfile(os.path.join(qt_root, module, name)):
            return module
    return None


def folder_of(rel):
    parts = rel.split("/")
    if parts[0] in ("data", "screens") and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0] if len(parts) > 1 else rel


def find_cycle(graph):
    """One cycle of the graph as a list of nodes, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(src, qt_root, layers):
    rank = {layer: i for i, layer in enumerate(layers)}
    failures = []
    folders = {}
    base_files = {}
    for rel in sorted(sources(src)):
        layer = rel.split("/")[0] if "/" in rel else None
        for number, kind, name, text in includes(src, rel):
            where = f"{rel}:{number}: {text}"
            if kind == "<":
                module = qt_module(qt_root, name)
                if layer in ("base", "data") and module and module not in DATA_MODULES:
                    failures.append(f"{where} ({layer} uses Qt Core and Sql only, not {module})")
                continue
            target = resolve_quoted(src, rel, name)
            if target is None:
                if os.path.basename(name) != "voVersion.h":
                    failures.append(f"{where} (names no file of src/)")
                continue
            to_layer = target.split("/")[0]
            if layer is None:  # main.cpp
                continue
            if to_layer == "app" and layer != "app":
                failures.append(f"{where} (only the program's start includes app/)")
                continue
            if to_layer not in rank or layer not in rank:
                failures.append(f"{where} (a folder outside the layers)")
                continue
            if rank[to_layer] > rank[layer]:
                failures.append(f"{where} ({layer} is below {to_layer})")
                continue
            src_folder, to_folder = folder_of(rel), folder_of(target)
            if layer == to_layer == "screens" and src_folder != to_folder:
                failures.append(f"{where} (a screen uses no other screen)")
                continue
            if src_folder != to_folder:
                folders.setdefault(src_folder, set()).add(to_folder)
            if layer == to_layer == "base":
                me, other = os.path.splitext(rel)[0], os.path.splitext(target)[0]
                if me != other:
                    base_files.setdefault(me, set()).add(other)
    for graph, what in ((folders, "folders"), (base_files, "files of the base")):
        cycle = find_cycle(graph)
        if cycle:
            failures.append(f"{what} include each other: {' -> '.join(cycle)}")
    return failures


# One plant of each kind the check must catch: (file to plant into, include line).
PLANTS = [
    ("data/db/voDatabase.cpp", "#include <QtWidgets/QMessageBox>"),
    ("data/db/voDatabase.cpp", "#include <QMessageBox>"),
    ("data/db/voDatabase.cpp", "   #include <QLabel>"),
    ("base/voCommon.cpp", "#  include <QImage>"),
    ("data/items/voItemRowset.cpp", '#include "../../widgets/voDialogParts.h"'),
    ("shell/voCommands.cpp", '#include "screens/items/voItems.h"'),
    ("screens/items/voItems.cpp", '#include "screens/folders/voFolder.h"'),
    ("screens/folders/voFolder.cpp", '#include "../../app/voMain.h"'),
    ("base/voCommon.cpp", '#include "data/db/voDatabase.h"'),
    ("base/voMessages.cpp", '#include "base/voRegistry.h"'),
    ("data/items/voTotals.cpp", '#include "data/labels/voLabelSets.h"'),
]
# The second half of a cycle planted by the last two: the registry already uses the
# messages, and the label sets are made to use the totals.
CYCLE_PARTNERS = {
    "data/items/voTotals.cpp": ("data/labels/voLabelSets.cpp", '#include "data/items/voTotals.h"'),
}


def plant(root, rel, line):
    path = os.path.join(root, rel)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(line + "\n" + text)


def self_test(src, qt_root, layers):
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        clean = os.path.join(tmp, "clean")
        shutil.copytree(src, clean)
        if check(clean, qt_root, layers):
            print("self-test: the clean tree does not pass")
            return False
        for rel, line in PLANTS:
            copy = os.path.join(tmp, "planted")
            shutil.rmtree(copy, ignore_errors=True)
            shutil.copytree(src, copy)
            plant(copy, rel, line)
            if rel in CYCLE_PARTNERS:
                plant(copy, *CYCLE_PARTNERS[rel])
            failures = check(copy, qt_root, layers)
            if failures:
                print(f"caught  {rel}: {line.strip()}\n        {failures[0]}")
            else:
                print(f"MISSED  {rel}: {line.strip()}")
                ok = False
    return ok


def main(argv):
    testing = argv[1:2] == ["--self-test"]
    args = argv[2:] if testing else argv[1:]
    if len(args) < 3:
        print(__doc__)
        return 2
    src, qt_root, layers = args[0], args[1], args[2:]
    if testing:
        return 0 if self_test(src, qt_root, layers) else 1
    failures = check(src, qt_root, layers)
    if failures:
        print("Includes against the layers:\n" + "\n".join(failures))
        return 1
    print("Layers hold")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
