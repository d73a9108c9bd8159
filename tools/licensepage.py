#!/usr/bin/env python3
"""Writes the help browser's licence page from the plain text of the GNU GPL 3.

Usage: tools/licensepage.py [/usr/share/common-licenses/GPL-3] > resources/help/en_US/license.html

The page keeps the licence up to the end of its terms and conditions, with the
anchors "preamble", "terms" and "section0" to "section17".
"""

import html
import re
import sys

HEADER = """<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>License</title>
<link rel="stylesheet" type="text/css" href="../style.css">
</head>
<body>
<div class="navigationbar">
<table>
<tr>
<td><a href="index.html">Home</a></td>
<td><a href="pagesetup.html">Page Setup</a></td>
<td><a href="creatinglayouts.html">Creating layouts</a></td>
<td class="active">License</td>
</tr>
</table>
</div>
"""

FOOTER = """</body>
</html>
"""

SECTION = re.compile(r"^(\d+)\. (.*)$")
LIST_ITEM = re.compile(r"^    [a-z]\) ")
PUBLISHER = "https://fsf.org/"


def escape(text):
    return html.escape(text, quote=False)


def blocks(text):
    """Paragraphs of the licence, each as its list of lines."""
    block = []
    for line in text.splitlines():
        if line.strip():
            block.append(line.rstrip())
        elif block:
            yield block
            block = []
    if block:
        yield block


def paragraph(lines, separator="\n"):
    text = separator.join(escape(line.strip()) for line in lines)
    return text.replace(PUBLISHER, '<a href="%s">%s</a>' % (PUBLISHER, PUBLISHER))


def convert(text):
    out = [HEADER]
    in_list = False
    for index, block in enumerate(blocks(text)):
        first = block[0].strip()
        if first == "END OF TERMS AND CONDITIONS":
            break
        is_item = bool(LIST_ITEM.match(block[0]))
        if in_list and not is_item:
            out.append("</blockquote>\n")
            in_list = False
        section = SECTION.match(first) if len(block) == 1 else None
        if index == 0:
            out.append('<h3 align="center">%s</h3>\n' % escape(first))
            out.append('<p align="center">%s</p>\n' % escape(block[1].strip()))
        elif index == 1:
            # The copyright notice keeps its lines.
            out.append("<p>%s</p>\n" % paragraph(block, "<br>\n"))
        elif first == "Preamble":
            out.append('<h3><a name="preamble"></a>Preamble</h3>\n')
        elif first == "TERMS AND CONDITIONS":
            out.append('<h3><a name="terms"></a>TERMS AND CONDITIONS</h3>\n')
        elif section:
            out.append('<h4><a name="section%s"></a>%s</h4>\n' % (section.group(1), escape(first)))
        else:
            if is_item and not in_list:
                out.append("<blockquote>\n")
                in_list = True
            out.append("<p>%s</p>\n" % paragraph(block))
    out.append(FOOTER)
    return "".join(out)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/common-licenses/GPL-3"
    with open(source, encoding="utf-8") as licence:
        sys.stdout.write(convert(licence.read()))


if __name__ == "__main__":
    main()
