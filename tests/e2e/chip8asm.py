"""A tiny assembler for the test programs of the end-to-end scripts and the soak run.

A program is a list of items: 16-bit words (ints), label definitions ("name:"), label
references inside instructions written as ("JP", "name") / ("CALL", "name") / ("LDI", "name"),
a label's address as a plain word ("W", "name"), and raw data as bytes objects. Programs start at 0x200.
"""
import struct

OPS = {"JP": 0x1000, "CALL": 0x2000, "LDI": 0xA000}


def assemble(items, origin=0x200):
    labels = {}
    pc = origin
    for it in items:
        if isinstance(it, str):
            labels[it.rstrip(":")] = pc
        elif isinstance(it, (bytes, bytearray)):
            pc += len(it)
        else:
            pc += 2
    out = bytearray()
    for it in items:
        if isinstance(it, str):
            continue
        if isinstance(it, (bytes, bytearray)):
            out += it
        elif isinstance(it, tuple):
            op, name = it
            if op == "W":
                out += struct.pack(">H", labels[name] & 0xFFFF)
            else:
                out += struct.pack(">H", OPS[op] | (labels[name] & 0xFFF))
        else:
            out += struct.pack(">H", it & 0xFFFF)
    return bytes(out)


# The machine's small font (digit k at 5 * k), for reading digits back from the screen.
FONT = [
    [0xF0, 0x90, 0x90, 0x90, 0xF0], [0x20, 0x60, 0x20, 0x20, 0x70], [0xF0, 0x10, 0xF0, 0x80, 0xF0],
    [0xF0, 0x10, 0xF0, 0x10, 0xF0], [0x90, 0x90, 0xF0, 0x10, 0x10], [0xF0, 0x80, 0xF0, 0x10, 0xF0],
    [0xF0, 0x80, 0xF0, 0x90, 0xF0], [0xF0, 0x10, 0x20, 0x40, 0x40], [0xF0, 0x90, 0xF0, 0x90, 0xF0],
    [0xF0, 0x90, 0xF0, 0x10, 0xF0], [0xF0, 0x90, 0xF0, 0x90, 0x90], [0xE0, 0x90, 0xE0, 0x90, 0xE0],
    [0xF0, 0x80, 0x80, 0x80, 0xF0], [0xE0, 0x90, 0x90, 0x90, 0xE0], [0xF0, 0x80, 0xF0, 0x80, 0xF0],
    [0xF0, 0x80, 0xF0, 0x80, 0x80],
]


def glyph_rows(digit):
    """The 4x5 pixels of a font digit as five strings of '#' and '.'."""
    return ["".join("#" if row & (0x80 >> b) else "." for b in range(4)) for row in FONT[digit]]


# --- Programs ------------------------------------------------------------------------------

def key_digit_rom():
    """Shows the hexadecimal digit of the highest machine key held, at (28, 13); nothing while
    no key is held. Redraws only when the key changes."""
    return assemble([
        0x6310,             # V3 = 16: nothing shown
        "main:",
        0x6100, 0x6410,     # V1 = 0; V4 = 16 (no key found)
        "scan:",
        0xE1A1,             # skip when key V1 is not held
        0x8410,             # V4 = V1
        0x7101,
        0x3110,             # done after key 15
        ("JP", "scan"),
        0x5430,             # unchanged: scan again
        ("JP", "change"),
        ("JP", "main"),
        "change:",
        0x00E0, 0x8340,     # clear; V3 = V4
        0x3410,             # a key is held: draw it
        ("JP", "draw"),
        ("JP", "main"),
        "draw:",
        0xF429, 0x6A1C, 0x6B0D, 0xDAB5,
        ("JP", "main"),
    ])


def animation_rom():
    """A 4x5 block moving one column per frame of the 60 Hz delay timer, across the screen."""
    return assemble([
        0x6000, 0x610D,     # V0 = x, V1 = y
        ("LDI", "block"),
        0xD015,
        "loop:",
        0x6202, 0xF215,     # wait two timer ticks
        "wait:",
        0xF207, 0x3200, ("JP", "wait"),
        ("LDI", "block"),
        0xD015,             # erase
        0x7001,             # x + 1 (sprites wrap at the right edge)
        0xD015,             # draw
        ("JP", "loop"),
        "block:",
        bytes([0xF0, 0xF0, 0xF0, 0xF0, 0xF0]),
    ])


def beep_rom():
    """Keeps the sound timer running for as long as it runs, with a block shown."""
    return assemble([
        ("LDI", "block"), 0x6010, 0x6108, 0xD015,
        "loop:",
        0x6A3C, 0xFA18,     # sound timer = 60
        0x6A1E, 0xFA15,
        "wait:",
        0xFA07, 0x3A00, ("JP", "wait"),
        ("JP", "loop"),
        "block:",
        bytes([0xF0, 0xF0, 0xF0, 0xF0, 0xF0]),
    ])


def filled_rom():
    """Lights the left half of the screen and stops (for colour checks)."""
    return assemble([
        ("LDI", "full"),
        0x6000,             # V0 = x
        "col:",
        0x6100,             # V1 = y
        "row:",
        0xD01F,             # 8x15 block
        0x710F, 0x311E, ("JP", "row"),
        0xD012,             # the last two rows
        0x7008, 0x3020, ("JP", "col"),
        "halt:",
        ("JP", "halt"),
        "full:",
        bytes([0xFF] * 15),
    ])
