#!/usr/bin/env python3
"""Renders a screen printed by tessarin-headless as an SVG picture.

    tessarin-headless --keys K --final > run.txt
    scripts/render-screen.py run.txt out.svg [--index N]

Takes the last screen of the output (or the N-th, counting from 1) and draws
its 80 x 25 cells in the text-mode palette; blinking cells are drawn steady.
"""
import html
import sys

PALETTE = [
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
]
CELL_W, CELL_H = 9, 18


def screens(lines):
    i = 0
    while i < len(lines):
        if lines[i].startswith("=== screen "):
            text = lines[i + 1:i + 26]
            attrs = lines[i + 27:i + 52]
            yield lines[i], text, attrs
            i += 52
        else:
            i += 1


def render(text, attrs):
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{80 * CELL_W}" height="{25 * CELL_H}" '
           f'viewBox="0 0 {80 * CELL_W} {25 * CELL_H}">',
           '<style>text{font-family:"DejaVu Sans Mono",Consolas,monospace;font-size:15px;'
           'white-space:pre}</style>']
    for row in range(25):
        chars = text[row]
        for col in range(80):
            a = int(attrs[row][2 * col:2 * col + 2], 16)
            bg = PALETTE[(a >> 4) & 7]
            fg = PALETTE[a & 15]
            x, y = col * CELL_W, row * CELL_H
            out.append(f'<rect x="{x}" y="{y}" width="{CELL_W + 0.5}" height="{CELL_H + 0.5}" fill="{bg}"/>')
            ch = chars[col] if col < len(chars) else " "
            if ch.strip():
                out.append(f'<text x="{x}" y="{y + 14}" fill="{fg}" textLength="{CELL_W}">'
                           f'{html.escape(ch)}</text>')
    out.append("</svg>")
    return "\n".join(out)


def main():
    args = sys.argv[1:]
    index = None
    if "--index" in args:
        k = args.index("--index")
        index = int(args[k + 1])
        del args[k:k + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    with open(args[0], encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = list(screens(lines))
    if not found:
        sys.exit("no screen in " + args[0])
    _, text, attrs = found[-1] if index is None else found[index - 1]
    with open(args[1], "w", encoding="utf-8") as f:
        f.write(render(text, attrs))


if __name__ == "__main__":
    main()
