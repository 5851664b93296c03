#!/usr/bin/env python3
"""Writes the browser build's index.html: the page's shell with the scripts it names written
into it, and the game's data packed in as text for the loader to pick up.

Over a slow line every file the page names costs a round trip before its first byte comes,
and the line is idle meanwhile; what comes inside the page itself arrives in that time
instead. Only the game's code, by far the largest file, stays beside the page: it compiles
while it downloads.

Usage: inline-page.py <shell index.html> <output index.html> <data file> <script>...
Each script replaces the <script ... src="NAME"></script> tag of its file name; the data
goes into window.hexwestData (base64) just before the first script that is not the page's
own, where hexwest-page.js hands it to the loader.
"""
import base64
import os
import re
import sys


def main(shell, output, data, scripts):
    with open(shell, encoding="utf-8") as f:
        page = f.read()
    with open(data, "rb") as f:
        packed = base64.b64encode(f.read()).decode("ascii")
    for i, script in enumerate(scripts):
        name = os.path.basename(script)
        with open(script, encoding="utf-8") as f:
            code = f.read()
        if "</script" in code:
            sys.exit("inline-page: %s holds </script and cannot be written into the page" % script)
        tag = re.search(r'<script[^>]* src="%s"></script>' % re.escape(name), page)
        if not tag:
            sys.exit("inline-page: %s names no %s" % (shell, name))
        inline = "<script>\n%s</script>" % code
        if i == len(scripts) - 1:
            inline = '<script>window.hexwestData = "%s";</script>\n%s' % (packed, inline)
        page = page[:tag.start()] + inline + page[tag.end():]
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
