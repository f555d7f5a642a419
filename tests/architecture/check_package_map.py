#!/usr/bin/python3
"""Checks that the package map of docs/ARCHITECTURE.md names every folder under src/ with the
layer that the layer check (check_layers.py) gives it, and that README.md's table of the code's
layout names the same folders with the same layers.

Usage: check_package_map.py SRC_DIR ARCHITECTURE_MD README_MD

A table row starts with its folders in backquotes ("| `sql`, `sql/ui` | 4; 5 | ..."); its
second column holds one layer number for all of them, or one per folder separated by ";" (a
number may be followed by the exceptions of single files in parentheses).
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

ROW = re.compile(r'^\|\s*(`[^|]*`)\s*\|\s*([^|]*)\|')
FOLDER = re.compile(r'`([^`]+)`')
EXCEPTIONS = re.compile(r'\([^)]*\)')


def table_after(path, heading):
    """The rows (folder -> layer) of the first table after the heading; problems found."""
    rows, problems = {}, []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    try:
        start = lines.index(heading)
    except ValueError:
        return rows, [f"{path}: no heading \"{heading}\""]
    in_table = False
    for line in lines[start + 1:]:
        if line.startswith("#"):
            break
        if not line.startswith("|"):
            if in_table:
                break
            continue
        in_table = True
        m = ROW.match(line)
        if not m:
            continue
        folders = FOLDER.findall(m.group(1))
        layers = [part.strip() for part in EXCEPTIONS.sub("", m.group(2)).split(";")]
        numbers = []
        for part in layers:
            n = re.match(r'(\d+)', part)
            numbers.append(int(n.group(1)) if n else None)
        if len(numbers) == 1:
            numbers *= len(folders)
        if len(numbers) != len(folders) or None in numbers:
            problems.append(f"{path}: row of {', '.join(folders)}: give one layer, or one per folder")
            continue
        for folder, number in zip(folders, numbers):
            if folder in rows:
                problems.append(f"{path}: {folder} is named twice")
            rows[folder] = number
    return rows, problems


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    src, architecture, readme = argv[1:]
    folders = set()
    for root, dirs, _ in os.walk(src):
        for d in dirs:
            folders.add(os.path.relpath(os.path.join(root, d), src))
    documented, problems = table_after(architecture, "## Package map")
    readme_rows, readme_problems = table_after(readme, "## How the code is laid out")
    problems += readme_problems
    for folder in sorted(folders - set(documented)):
        problems.append(f"{architecture}: the folder {folder} is not in the package map")
    for folder in sorted(set(documented) - folders):
        problems.append(f"{architecture}: the package map names {folder}, which is not a folder under src/")
    for folder in sorted(set(documented) & folders):
        index = check_layers.layer_of(folder + "/ALayerProbe.h")
        expected = None if index is None else index + 1
        if documented[folder] != expected:
            problems.append(f"{architecture}: {folder} is in layer {documented[folder]} here, "
                            f"in layer {expected} for the layer check")
    for folder in sorted(set(documented) | set(readme_rows)):
        if documented.get(folder) != readme_rows.get(folder):
            problems.append(f"{readme}: {folder} has layer {readme_rows.get(folder)}, "
                            f"the package map {documented.get(folder)}")
    print(f"{len(folders)} folders, {len(documented)} in the package map, {len(readme_rows)} in README.md")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
