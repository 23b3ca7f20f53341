#!/usr/bin/env python3
"""Draws the icon of Brixo: a white "B" on a wall of orange bricks.

Without arguments it writes the 32x32 window icon brixo.xpm beside this script. With
`--png SIZE FILE` it draws the same 32x32 design at SIZE x SIZE pixels as a PNG, each pixel the
average of the design's colours it covers (the desktop's icon theme sizes).
"""
import os
import struct
import sys
import zlib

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


def design():
    """The 32x32 design as rows of colour keys."""
    return [''.join('W' if letter(x, y) else brick(x, y) for x in range(SIZE)) for y in range(SIZE)]


def rgb(key):
    value = COLOURS[key]
    return tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))


def render(size, samples=8):
    """RGB rows of the design drawn at size x size, samples x samples points per pixel."""
    rows = design()
    out = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    dx = int((px + (sx + 0.5) / samples) * SIZE / size)
                    dy = int((py + (sy + 0.5) / samples) * SIZE / size)
                    c = rgb(rows[dy][dx])
                    for i in range(3):
                        total[i] += c[i]
            row.append(tuple((t + samples * samples // 2) // (samples * samples) for t in total))
        out.append(row)
    return out


def write_png(path, pixels):
    """An 8-bit RGBA PNG of the RGB rows, fully opaque."""
    height, width = len(pixels), len(pixels[0])
    raw = b''.join(b'\x00' + b''.join(bytes(p) + b'\xff' for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == '--png':
        write_png(sys.argv[3], render(int(sys.argv[2])))
        return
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
