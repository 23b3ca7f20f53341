#!/usr/bin/env python3
"""CTRL+K starts the built-in keypad test, which shows the held key's digit four times the
font size; CTRL+SPACE pauses a running program (its picture stops changing) and resumes it."""
import sys
import time

import chip8asm
from brixo_e2e import check, main, session


def big_digit(img):
    """The 16x20 area of the keypad test's digit, read back as 4x5 cells."""
    lit = img.lit_map(64, 32)
    return ["".join(lit[6 + 4 * r][24 + 4 * c] for c in range(4)) for r in range(5)]


def scenario(binary):
    with session(binary, "keypad-pause") as b:
        logo = b.shot()
        b.key("ctrl+k")
        # (The program draws key 0's digit once while it starts; it must be gone at once.)
        b.wait_picture(lambda i: i.lit_map(64, 32)[0] == ["#"] * 64 and i.data != logo.data
                       and big_digit(i) == ["...."] * 5, what="the keypad test's frame without a digit")
        for host, machine in (("KP_7", 1), ("KP_Multiply", 0xA)):
            b.keydown(host)
            try:
                # The program draws the digit block by block: wait for the finished one.
                b.wait_picture(lambda i: big_digit(i) == chip8asm.glyph_rows(machine),
                               what="the digit %X for %s" % (machine, host))
            finally:
                b.keyup(host)
            b.wait_picture(lambda i: big_digit(i) == ["...."] * 5, what="the digit to go after %s" % host)

        rom = b.write_file("moving.ch8", chip8asm.animation_rom())
        b.open_rom(rom)
        b.wait_title("Brixo - moving.ch8")

        def changes(seconds):
            first = b.shot()
            time.sleep(seconds)
            return b.shot().data != first.data

        check(changes(0.5), "the animation does not move")
        b.key("ctrl+space")
        time.sleep(0.5)
        check(not changes(1.0), "the picture still changes while paused")
        b.key("ctrl+space")
        time.sleep(0.3)
        check(changes(0.5), "the animation does not move again after resuming")


if __name__ == "__main__":
    sys.exit(main(scenario))
