#!/usr/bin/python3
"""Checks that every multi-line text widget under src/ is one of the program's own.

Usage: check_text_editors.py SRC_DIR

The toolkit's QPlainTextEdit, QTextEdit and QTextBrowser end the program when data from
another process with no format at all (an empty clipboard, one whose owner has ended) is
pasted into them. util::ui::PlainTextEdit, RichTextEdit and TextBrowser take such data safely
(src/util/ui/PastedData.h). Making one of the toolkit's classes directly (new, make_unique, an
object of its own) or deriving from it anywhere else fails the check, naming the place.
"""
import os
import re
import sys

TOOLKIT = r'(?:QPlainTextEdit|QTextEdit|QTextBrowser)'
USES = re.compile(r'\bnew\s+' + TOOLKIT + r'\b'
                  r'|make_(?:unique|shared)\s*<\s*' + TOOLKIT + r'\s*>'
                  r'|\b(?:public|protected|private)\s+' + TOOLKIT + r'\b'
                  r'|(?<![\w:<,])' + TOOLKIT + r'\s+[A-Za-z_]\w*\s*[;({]')
COMMENT = re.compile(r'//.*?$|/\*.*?\*/', re.S | re.M)
STRING = re.compile(r'"(?:\\.|[^"\\])*"')
OWN = {os.path.join('util', 'ui', name) for name in
       ('PlainTextEdit.h', 'PlainTextEdit.cpp', 'RichTextEdit.h', 'RichTextEdit.cpp',
        'TextBrowser.h', 'TextBrowser.cpp')}


def uses_in(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    code = STRING.sub('""', COMMENT.sub(lambda m: '\n' * m.group(0).count('\n'), text))
    return [(code.count('\n', 0, m.start()) + 1, m.group(0)) for m in USES.finditer(code)]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    src = sys.argv[1]
    failures = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h', '.hpp', '.cc')):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            if rel in OWN:
                continue
            for number, use in uses_in(path):
                failures.append(f'{rel}:{number}: "{use.strip()}": make util::ui::PlainTextEdit, '
                                f'RichTextEdit or TextBrowser instead (a paste from another program '
                                f'ends the toolkit\'s own)')
    for failure in sorted(failures):
        print(failure)
    print(f'{len(failures)} text widgets of the toolkit\'s own')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
