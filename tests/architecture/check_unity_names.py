#!/usr/bin/python3
"""Checks that no two source files compiled in one batch of a unity build declare the same name
at the top of an anonymous namespace.

Usage: check_unity_names.py UNITY_DIR [UNITY_DIR ...]

The libraries compile 16 files per compiler run (a "unity" batch, one generated file that
includes them). Names in an anonymous namespace are private to their file only when the file is
compiled alone: inside a batch two files' helpers of one name meet. Two functions of the same
signature fail to compile, but two overloads, or a function and a variable template, can make
one file call the other file's helper without a word. Which files share a batch changes whenever
a file is added, so this check reads the batches the build really made and names every clash,
whatever its kind. A clash is mended by renaming one of the helpers (or by moving a shared helper
into a header of its own).
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+\.cpp)"')


def strip_comments_and_literals(text):
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'R"([^(\s]*)\((?:.|\n)*?\)\1"', '""', text)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])*'", "''", text)
    return text


KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "decltype", "alignof", "static_assert",
            "operator", "const", "constexpr", "inline", "static", "noexcept", "override", "template"}


def declared_name(chunk):
    """The name a top-level declaration of an anonymous namespace introduces, or None."""
    chunk = re.sub(r'\btemplate\s*<[^{};]*?>\s*', '', chunk.strip())
    m = re.search(r'\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{]*)?$', chunk)
    if m:
        return m.group(1)
    m = re.search(r'\busing\s+([A-Za-z_]\w*)\s*=', chunk)
    if m:
        return m.group(1)
    if re.match(r'^\s*(using|namespace|typedef|static_assert|friend)\b', chunk):
        m = re.search(r'\btypedef\b.*?\b([A-Za-z_]\w*)\s*;?$', chunk)
        return m.group(1) if m and chunk.startswith("typedef") else None
    # A variable with an initializer: the identifier before the first "=" outside brackets.
    depth = 0
    for i, c in enumerate(chunk):
        if c in "([<":
            depth += 1
        elif c in ")]>":
            depth = max(0, depth - 1)
        elif c == '=' and depth == 0 and chunk[i + 1:i + 2] != '=' and chunk[i - 1:i] not in ('=', '!', '<', '>'):
            head = chunk[:i]
            if re.search(r'\boperator\s*$', head):
                break
            m = re.search(r'([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*$', head)
            return m.group(1) if m and m.group(1) not in KEYWORDS else None
    # A function: the identifier right before the outermost parameter list.
    m = re.search(r'([A-Za-z_]\w*)\s*\((?:[^()]|\([^()]*\))*\)\s*(?:const\s*)?(?:noexcept(?:\([^)]*\))?\s*)?(?:->[^{;=]*)?(?:=\s*delete\s*)?;?$', chunk)
    if m and m.group(1) not in KEYWORDS:
        return m.group(1)
    # A variable or constant.
    m = re.search(r'([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*(?:=|;|$)', chunk)
    if m and m.group(1) not in KEYWORDS:
        return m.group(1)
    return None


def enclosing_namespaces(text, position):
    """The named namespaces open at position ("a::b"), from the braces before it."""
    stack = []
    opener = re.compile(r'\bnamespace\s+([A-Za-z_][\w:]*)\s*\{|\bnamespace\s*\{|[{}]')
    for m in opener.finditer(text, 0, position):
        token = m.group(0)
        if token == '}':
            if stack:
                stack.pop()
        elif token == '{':
            stack.append(None)
        else:
            stack.append(m.group(1) or '')
    return "::".join(n for n in stack if n)


def anonymous_names(path):
    """(enclosing namespace, name) of every top-level declaration of the file's anonymous
    namespaces: two files clash only when both the namespace and the name agree."""
    text = strip_comments_and_literals(open(path, encoding="utf-8", errors="replace").read())
    names = set()
    for m in re.finditer(r'\bnamespace\s*\{', text):
        scope = enclosing_namespaces(text, m.start())
        i = m.end()
        depth = 1
        start = i
        while i < len(text) and depth:
            c = text[i]
            if c == '{':
                if depth == 1:
                    name = declared_name(text[start:i])
                    if name:
                        names.add((scope, name))
                depth += 1
            elif c == '}':
                depth -= 1
                if depth == 1:
                    start = i + 1
                    # a class body's closing "};" belongs to the declaration before
                    while start < len(text) and text[start] in " \t\n;)":
                        if text[start] == ';':
                            start += 1
                            break
                        start += 1
            elif c == ';' and depth == 1:
                name = declared_name(text[start:i])
                if name:
                    names.add((scope, name))
                start = i + 1
            i += 1
    return names


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    clashes = []
    batches = 0
    for unity_dir in argv[1:]:
        if not os.path.isdir(unity_dir):
            continue
        for name in sorted(os.listdir(unity_dir)):
            if not name.endswith(".cxx"):
                continue
            batches += 1
            members = []
            for line in open(os.path.join(unity_dir, name), encoding="utf-8"):
                m = INCLUDE.match(line)
                if m:
                    members.append(m.group(1))
            owners = defaultdict(list)
            for member in members:
                for declared in anonymous_names(member):
                    owners[declared].append(member)
            for declared, files in sorted(owners.items()):
                if len(files) > 1:
                    clashes.append((os.path.join(os.path.basename(os.path.dirname(unity_dir)), name),
                                    declared, files))
    for batch, declared, files in clashes:
        scope, name = declared
        print("%s: '%s' is declared in an anonymous namespace%s of %s"
              % (batch, name, " inside " + scope if scope else "", ", ".join(files)))
    if clashes:
        print("%d clash(es): rename one of each pair" % len(clashes))
        return 1
    print("%d batches checked, no clash" % batches)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
