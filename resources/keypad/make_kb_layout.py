#!/usr/bin/env python3
"""Draws the keypad picture of the keypad configuration dialog and writes it as kb_layout.xpm.

The picture is 208 x 216 pixels: the sixteen keys of the CHIP-8 keypad in four rows
(1 2 3 C / 4 5 6 D / 7 8 9 E / A 0 B F), each a rounded dark outline with its label, on a
white card with rounded corners. It is drawn at four times the size and scaled down, so the
edges are smoothed with 32 greys; the corners outside the card are transparent.

Run from anywhere: python3 make_kb_layout.py  (writes kb_layout.xpm next to this script)
"""
import os

WIDTH, HEIGHT = 208, 216
SS = 4                      # supersampling factor
KEY = 42                    # key side in pixels
GAP = 8                     # space between keys
LEFT = (WIDTH - 4 * KEY - 3 * GAP) // 2
TOP = (HEIGHT - 4 * KEY - 3 * GAP) // 2
KEY_RADIUS = 7
OUTLINE = 2.5               # outline width in pixels
CARD_RADIUS = 10
GLYPH_SCALE = 3             # one font pixel is 3 x 3 picture pixels
LABELS = ["123C", "456D", "789E", "A0BF"]

# A 5 x 7 font with just the sixteen hexadecimal digits.
FONT = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11100", "10010", "10001", "10001", "10001", "10010", "11100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
}


def rounded_distance(px, py, x0, y0, x1, y1, r):
    """Signed distance from a point to a rounded rectangle (negative inside)."""
    cx = min(max(px, x0 + r), x1 - r)
    cy = min(max(py, y0 + r), y1 - r)
    dx, dy = px - cx, py - cy
    return (dx * dx + dy * dy) ** 0.5 - r


def ink(px, py):
    """Darkness 0..1 and card coverage 0/1 of one subsample at picture coordinates."""
    card = rounded_distance(px, py, 0, 0, WIDTH, HEIGHT, CARD_RADIUS) <= 0
    if not card:
        return 0.0, False
    col = int((px - LEFT) // (KEY + GAP))
    row = int((py - TOP) // (KEY + GAP))
    if not (0 <= col < 4 and 0 <= row < 4):
        return 0.0, True
    x0 = LEFT + col * (KEY + GAP)
    y0 = TOP + row * (KEY + GAP)
    d = rounded_distance(px, py, x0, y0, x0 + KEY, y0 + KEY, KEY_RADIUS)
    if -OUTLINE <= d <= 0:
        return 1.0, True
    glyph = FONT[LABELS[row][col]]
    gw, gh = 5 * GLYPH_SCALE, 7 * GLYPH_SCALE
    gx0 = x0 + (KEY - gw) / 2
    gy0 = y0 + (KEY - gh) / 2
    fx = int((px - gx0) // GLYPH_SCALE)
    fy = int((py - gy0) // GLYPH_SCALE)
    if 0 <= fx < 5 and 0 <= fy < 7 and px >= gx0 and py >= gy0 and glyph[fy][fx] == "1":
        return 1.0, True
    return 0.0, True


def main():
    greys = [i * 8 for i in range(32)]              # 0x00 (black) .. 0xF8 (near white)
    symbols = "@#$%&*=+-;:>,<1234567890abcdefgh"   # one character per grey, darkest first
    transparent = " "
    rows = []
    for y in range(HEIGHT):
        line = []
        for x in range(WIDTH):
            dark = 0.0
            covered = 0
            for sy in range(SS):
                for sx in range(SS):
                    d, c = ink(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
                    dark += d
                    covered += c
            if covered * 2 < SS * SS:
                line.append(transparent)
                continue
            level = 31 - round(dark / (SS * SS) * 31)   # 31 = background, 0 = full ink
            line.append(symbols[level])
        rows.append("".join(line))

    out = ["/* XPM */",
           "/* The CHIP-8 keypad, drawn by make_kb_layout.py; do not edit by hand. */",
           "static const char* const kb_layout_xpm[] = {",
           '"%d %d %d 1",' % (WIDTH, HEIGHT, 33),
           '"%s c None",' % transparent]
    for sym, g in zip(symbols, greys):
        out.append('"%s c #%02X%02X%02X",' % (sym, g, g, g))
    for i, r in enumerate(rows):
        out.append('"%s"%s' % (r, "," if i + 1 < len(rows) else ""))
    out.append("};")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "kb_layout.xpm")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
