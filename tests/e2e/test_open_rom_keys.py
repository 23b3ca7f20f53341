#!/usr/bin/env python3
"""Opening a ROM through the real file dialog (CTRL+O, typed path, Return): the title names
the file, the program runs, and keys of the numeric keypad reach the machine: the program
draws the digit of the machine key held."""
import sys

import chip8asm
from brixo_e2e import check, main, session

# numeric keypad key -> machine key (default bindings)
KEYS = [("KP_7", 0x1), ("KP_Enter", 0xB), ("KP_0", 0x0), ("KP_Divide", 0xF), ("KP_Decimal", 0xC)]


def digit_at(img, x0=28, y0=13):
    lit = img.lit_map(64, 32)
    return ["".join(lit[y0 + r][x0:x0 + 4]) for r in range(5)], sum(row.count("#") for row in lit)


def scenario(binary):
    with session(binary, "open-rom-keys") as b:
        rom = b.write_file("digits.ch8", chip8asm.key_digit_rom())
        b.open_rom(rom)
        b.wait_title("Brixo - digits.ch8")
        b.wait_picture(lambda i: i.non_black() == 0, what="the empty screen of the new program")
        for host, machine in KEYS:
            expected = chip8asm.glyph_rows(machine)
            b.keydown(host)
            try:
                img = b.wait_picture(lambda i: digit_at(i)[1] > 0, what="a digit for %s" % host)
                rows, count = digit_at(img)
                check(rows == expected, "%s drew %s, not the digit %X %s" % (host, rows, machine, expected))
                check(count == sum(r.count("#") for r in expected), "stray pixels besides the digit")
            finally:
                b.keyup(host)
            b.wait_picture(lambda i: i.non_black() == 0, what="the screen to clear after releasing %s" % host)


if __name__ == "__main__":
    sys.exit(main(scenario))
