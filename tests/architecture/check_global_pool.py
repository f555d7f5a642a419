#!/usr/bin/python3
"""Checks that no code under src/ hands work to Qt's global thread pool.

Usage: check_global_pool.py SRC_DIR ALLOW_LIST

Qt's raster painter splits large fills over the global pool's threads and waits for them on
the UI thread: work on that pool that waits on a server (or on anything else) freezes the
window. The program's work goes to its own pools (src/util/WorkerPool.h). A use of the global
pool, or of QtConcurrent's functions that default to it, fails the check unless its file is on
the allow-list (one path relative to src/ a line, '#' comments; for pure computation only). A
line on the allow-list that no longer matches a use fails too (remove the line).
"""
import os
import re
import sys

USES = re.compile(r'QThreadPool\s*::\s*globalInstance|QtConcurrent\s*::|QThreadPoolPrivate\s*::\s*qtGuiInstance')
COMMENT = re.compile(r'//.*?$|/\*.*?\*/', re.S | re.M)
STRING = re.compile(r'"(?:\\.|[^"\\])*"')


def uses_in(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    # Comments and string literals may name the pool (this rule's own explanations do).
    code = STRING.sub('""', COMMENT.sub(lambda m: '\n' * m.group(0).count('\n'), text))
    return [code.count('\n', 0, m.start()) + 1 for m in USES.finditer(code)]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    src, allow_file = sys.argv[1], sys.argv[2]
    allowed = set()
    with open(allow_file, encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if line:
                allowed.add(line)
    failures = []
    found = set()
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h', '.hpp', '.cc')):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            lines = uses_in(path)
            if not lines:
                continue
            found.add(rel)
            if rel not in allowed:
                for number in lines:
                    failures.append(f'{rel}:{number}: work on Qt\'s global thread pool '
                                    f'(use util::workerPool() or util::windowTaskPool())')
    for rel in sorted(allowed - found):
        failures.append(f'{allow_file}: "{rel}" no longer uses the global pool: remove the line')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
