#!/usr/bin/env python3
"""Draws the window icon of Brixo: a white "B" on a wall of orange bricks, 32x32, as an XPM."""
import os

SIZE = 32
COLOURS = {
    '.': '#000000',   # mortar
    'o': '#D2691E',   # brick
    'd': '#8B3A0F',   # brick shadow
    'W': '#FFFFFF',   # letter
}

# The letter, 5 pixels to a cell of this 6x8 pattern, centred.
LETTER = [
    "#####.",
    "##..##",
    "##..##",
    "#####.",
    "##..##",
    "##..##",
    "##..##",
    "#####.",
]


def brick(x, y):
    row = y // 6
    offset = 0 if row % 2 == 0 else 5
    if y % 6 == 5 or (x + offset) % 10 == 9:
        return '.'
    return 'd' if y % 6 == 4 else 'o'


def letter(x, y):
    cell = 3
    left = (SIZE - len(LETTER[0]) * cell) // 2
    top = (SIZE - len(LETTER) * cell) // 2
    cx, cy = (x - left) // cell, (y - top) // cell
    if x < left or y < top or cy >= len(LETTER) or cx >= len(LETTER[0]):
        return False
    return LETTER[cy][cx] == '#'


def main():
    rows = [''.join('W' if letter(x, y) else brick(x, y) for x in range(SIZE)) for y in range(SIZE)]
    out = ['/* XPM */', 'static const char* brixo_xpm[] = {',
           '"%d %d %d 1",' % (SIZE, SIZE, len(COLOURS))]
    out += ['"%s c %s",' % (k, v) for k, v in COLOURS.items()]
    out += ['"%s"%s' % (r, ',' if i + 1 < SIZE else '') for i, r in enumerate(rows)]
    out.append('};')
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'brixo.xpm')
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
