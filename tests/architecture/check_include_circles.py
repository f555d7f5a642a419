#!/usr/bin/python3
"""Checks two rules on the includes under src/.

Files: no file under src/ includes itself through other files. The graph whose nodes are the
.h and .cpp files under src/ and whose edges are their #include "..." lines has no circle.

Components: no circle between components spans two folders. A component is a header with
its .cpp (X.h and X.cpp are one node X; a file without its pair is a node alone), and the
component graph has an edge X -> Y when a file of X includes a file of Y. A circle of
components inside one folder is allowed: a window and its own pages, or the classes of one
package that use one another, are one piece of code in one place. A circle that leaves its
folder ties packages together that the layers keep apart (neither side can be built, tested
or understood without the other), so it fails the check.

Usage: check_include_circles.py SRC_DIR

An include is resolved as the compiler finds it: relative to src/, else relative to the
including file's folder; includes of files outside src/ (Qt, system, generated) are not
edges. A .cpp file is never included, so every file circle runs through headers only: header
A includes header B, which (directly or through others) includes A again. Such a pair
compiles only as long as include guards and forward declarations happen to hide it, and
whichever header is read first sees the other incomplete. A component circle mostly runs
through .cpp files: X.cpp includes Y.h while Y.cpp includes X.h.

There is no allow-list: every file circle fails the check, printed as the chain of files
that closes it, and so does every component circle across folders, printed as a chain of
components that leaves a folder. A circle is mended by a forward declaration, by moving what
both sides need into a header of its own, or by a port that the lower side declares and the
higher side installs (see docs/ARCHITECTURE.md).
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def include_graph(src):
    graph = {}
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            path = os.path.relpath(full, src)
            targets = []
            with open(full, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if not os.path.isfile(os.path.join(src, target)):
                        target = os.path.normpath(os.path.join(os.path.dirname(path), target))
                        if not os.path.isfile(os.path.join(src, target)):
                            continue  # generated or not ours
                    targets.append(target)
            graph[path] = targets
    return graph


def circles(graph):
    """One circle per group of files that reach one another (strongly connected component),
    each given as a chain of files from its first file (in path order) back to it."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(start):
        # Tarjan's algorithm, iteratively: the include graph may be deep.
        work = [(start, iter(sorted(set(graph.get(start, ())))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(set(graph.get(nxt, ()))))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    group.append(top)
                    if top == node:
                        break
                if len(group) > 1 or node in graph.get(node, ()):
                    groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    result = []
    for group in sorted(groups):
        members = set(group)
        first = group[0]
        # The shortest chain from the first file back to it inside its group.
        paths = {first: [first]}
        queue = [first]
        chain = None
        while queue and chain is None:
            nxt_queue = []
            for node in queue:
                for nxt in sorted(set(graph.get(node, ()))):
                    if nxt == first:
                        chain = paths[node] + [first]
                        break
                    if nxt in members and nxt not in paths:
                        paths[nxt] = paths[node] + [nxt]
                        nxt_queue.append(nxt)
                if chain:
                    break
            queue = nxt_queue
        result.append((group, chain))
    return result


def component_graph(graph):
    """The include graph with X.h and X.cpp merged into the node X (the path without its
    extension); includes between the two files of one component are not edges."""
    components = {}
    for path, targets in graph.items():
        node = os.path.splitext(path)[0]
        edges = components.setdefault(node, [])
        for target in targets:
            other = os.path.splitext(target)[0]
            if other != node:
                edges.append(other)
    return components


def shortest_path(graph, members, start, goal):
    """The shortest chain start -> ... -> goal over the members of one group."""
    paths = {start: [start]}
    queue = [start]
    while queue:
        nxt_queue = []
        for node in queue:
            for nxt in sorted(set(graph.get(node, ()))):
                if nxt in members and nxt not in paths:
                    paths[nxt] = paths[node] + [nxt]
                    if nxt == goal:
                        return paths[nxt]
                    nxt_queue.append(nxt)
        queue = nxt_queue
    return paths.get(goal)


def circles_across_folders(components):
    """The circles of components whose components lie in more than one folder, each given
    as its group and a chain that leaves a folder: the first include (in path order) from a
    component of the group to one of another folder, then the shortest way back."""
    result = []
    for group, _ in circles(components):
        if len({os.path.dirname(node) for node in group}) < 2:
            continue
        members = set(group)
        chain = None
        for node in group:
            for nxt in sorted(set(components.get(node, ()))):
                if nxt in members and os.path.dirname(nxt) != os.path.dirname(node):
                    chain = [node] + shortest_path(components, members, nxt, node)
                    break
            if chain:
                break
        result.append((group, chain))
    return result


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    graph = include_graph(argv[1])
    found = circles(graph)
    print(f"{len(graph)} files, {sum(len(t) for t in graph.values())} includes, {len(found)} include circles")
    for group, chain in found:
        print("include circle: " + " -> ".join(chain)
              + (f" (files in it: {', '.join(group)})" if len(group) > len(chain) - 1 else ""))
    components = component_graph(graph)
    crossing = circles_across_folders(components)
    print(f"{len(components)} components, {len(crossing)} component circles across folders")
    for group, chain in crossing:
        print("component circle: " + " -> ".join(chain)
              + (f" (components in it: {', '.join(group)})" if len(group) > len(chain) - 1 else ""))
    return 1 if found or crossing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
