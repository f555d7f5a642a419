#!/usr/bin/python3
"""Checks that no file under src/ includes itself through other files: the graph whose nodes are
the .h and .cpp files under src/ and whose edges are their #include "..." lines has no circle.

Usage: check_include_circles.py SRC_DIR

An include is resolved as the compiler finds it: relative to src/, else relative to the
including file's folder; includes of files outside src/ (Qt, system, generated) are not
edges. A .cpp file is never included, so every circle runs through headers only: header A
includes header B, which (directly or through others) includes A again. Such a pair compiles
only as long as include guards and forward declarations happen to hide it, and whichever header
is read first sees the other incomplete. There is no allow-list: every circle fails the check,
printed as the chain of files that closes it. A circle is mended by a forward declaration, by
moving what both sides need into a header of its own, or by a port that the higher side
registers (see docs/ARCHITECTURE.md).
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
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
