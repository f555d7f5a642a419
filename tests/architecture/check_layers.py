#!/usr/bin/python3
"""Checks the direction of the includes under src/ against the layer table of
docs/ARCHITECTURE.md: a file may include files of its own layer and of lower layers only,
and Qt Widgets (or Print Support) headers only under a ui/ folder or in src/app.

Usage: check_layers.py SRC_DIR ALLOW_LIST [QT_WIDGET_HEADER_DIR ...]

The allow-list holds the upward includes that are still there, one "file -> included file"
a line. It may only shrink: an upward include not on it fails the check, and so does a line
on it that no longer matches an include (remove the line).
"""
import os
import re
import sys

# The layers, lowest first. A path (relative to src/) belongs to the layer of the longest
# pattern that matches it: a pattern ending in "/" matches a folder, any other pattern a file
# name without its extension. Any path with a ui/ folder is in the layer "ui".
LAYERS = [
    ("base", [
        "ldap/", "asn1/", "extensions/", "certhelpers/", "util/",
        # plain records and constants that every layer reads
        "connection/ConnectionDO", "connection/LDAPOIDs", "browser/OmbrelAttribute",
        "browser/properties/", "shell/StaticVersion", "export/reports/ReportMarkers",
        "sql/table/AttributeDO", "sql/SQLException", "sql/HistoryDO",
        "schedulerjobs/scheduler/ScheduleJobsDO", "schedulerjobs/scheduler/UnAttendedExportDO",
        "editors/add/EntryDO", "editors/add/LdapModificationSuper",
    ]),
    ("stores and presentation", [
        "singletons/", "preferences/", "log/", "messagebox/", "parser/",
        # the value-presentation helpers: directory values shown as the settings say
        "util/ADTimestamp", "util/CommonUtil", "util/DateConverter", "util/GTTimestamp",
        # a report row and its compact cells, rendered once with the presentation helpers
        "export/reports/ReportsDO", "export/reports/ReportCells",
    ]),
    ("sessions and program state", [
        "cert/", "connection/", "browser/", "shell/", "editors/add/util/", "progressmonitor/",
        "novell/",
    ]),
    ("features", [
        "search/", "sql/", "export/", "groups/", "valueeditor/", "editors/", "schedulerjobs/",
        "jacob/", "ado/", "samples/",
    ]),
    ("ui", []),
    ("app", ["app/"]),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    if "/ui/" in "/" + path:
        return next(i for i, (name, _) in enumerate(LAYERS) if name == "ui")
    stem = os.path.splitext(path)[0]
    best, best_len = None, -1
    for index, (_, patterns) in enumerate(LAYERS):
        for pattern in patterns:
            hit = path.startswith(pattern) if pattern.endswith("/") else stem == pattern
            if hit and len(pattern) > best_len:
                best, best_len = index, len(pattern)
    return best


def widget_headers(dirs):
    names = set()
    for d in dirs:
        if os.path.isdir(d):
            module = os.path.basename(d.rstrip("/"))
            names.add(module)
            for entry in os.listdir(d):
                names.add(entry)
                names.add(module + "/" + entry)
    return names


def main(argv):
    src, allow_file = argv[1], argv[2]
    widgets = widget_headers(argv[3:])
    problems, upward = [], set()
    unmapped = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            path = os.path.relpath(full, src)
            own = layer_of(path)
            if own is None:
                unmapped.append(path)
                continue
            in_ui = LAYERS[own][0] in ("ui", "app")
            with open(full, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, target = m.groups()
                    if kind == "<":
                        if target in widgets and not in_ui:
                            problems.append(f"{path}: Qt Widgets header <{target}> outside ui/")
                        continue
                    if not os.path.exists(os.path.join(src, target)):
                        local = os.path.normpath(os.path.join(os.path.dirname(path), target))
                        if not os.path.exists(os.path.join(src, local)):
                            continue  # generated or not ours
                        target = local
                    other = layer_of(target)
                    if other is not None and other > own:
                        upward.add(f"{path} -> {target}")
    allowed = set()
    with open(allow_file, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                allowed.add(line)
    for path in unmapped:
        problems.append(f"{path}: in no layer; add its folder to the layer table")
    for item in sorted(upward - allowed):
        a, b = item.split(" -> ")
        problems.append(f"{a}: includes {b} of a higher layer "
                        f"({LAYERS[layer_of(a)][0]} -> {LAYERS[layer_of(b)][0]})")
    for item in sorted(allowed - upward):
        problems.append(f"allow-list: \"{item}\" is gone; remove the line")
    print(f"{len(upward)} upward includes, {len(allowed)} allowed")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
