#!/usr/bin/env python3
"""F2 saves the quick state of the open ROM under $XDG_DATA_HOME/Brixo/states/<SHA-1>/ (with a
thumbnail beside it), F3 loads it back, Backspace held runs time backwards, and a damaged quick
state is refused with a message while the program goes on."""
import hashlib
import os
import sys

import chip8asm
from brixo_e2e import check, main, session, wait_until

# Shows a digit at (28, 13) that counts up every two seconds (0..9, then 0 again).
ROM = chip8asm.assemble([
    0x6000,            # V0 = 0
    "draw:",
    0x00E0, 0xF029, 0x6A1C, 0x6B0D, 0xDAB5,
    0x6178, 0xF115,    # DT = 120
    "wait:",
    0xF107, 0x3100, ("JP", "wait"),
    0x7001, 0x400A, 0x6000,
    ("JP", "draw"),
])


def digit(img):
    lit = img.lit_map(64, 32)
    rows = ["".join(lit[13 + r][28:32]) for r in range(5)]
    for d in range(10):
        if rows == chip8asm.glyph_rows(d):
            return d
    return None


def scenario(binary):
    with session(binary, "quick-state") as b:
        rom = b.write_file("count.ch8", ROM)
        folder = os.path.join(b.home, ".local", "share", "Brixo", "states", hashlib.sha1(ROM).hexdigest())
        state = os.path.join(folder, "quick.state")
        b.open_rom(rom)
        b.wait_title("Brixo - count.ch8")

        # Saved and loaded while paused (CTRL+SPACE), so that the digit stays as it was.
        b.wait_picture(lambda i: digit(i) == 1, what="the digit 1")
        b.key("ctrl+space", "F2", "ctrl+space")
        wait_until(lambda: os.path.exists(state) and os.path.exists(os.path.join(folder, "quick.png")), 10,
                   what="the quick state and its thumbnail")
        b.wait_picture(lambda i: digit(i) == 3, what="the digit 3")
        b.key("ctrl+space", "F3")
        b.wait_picture(lambda i: digit(i) == 1, what="the digit 1 of the loaded state")
        b.key("ctrl+space")

        # Backspace held: back to before the digit turned 2; let go: it counts on from there.
        b.wait_picture(lambda i: digit(i) == 2, what="the digit 2")
        b.keydown("BackSpace")
        try:
            b.wait_picture(lambda i: digit(i) == 1, what="the digit 1 while rewinding")
        finally:
            b.keyup("BackSpace")
        b.wait_picture(lambda i: digit(i) not in (None, 1), what="the count going on after rewinding")

        with open(state, "r+b") as f:
            f.seek(30)
            f.write(b"\xff\xff\xff\xff")
        b.focus()
        b.key("F3")
        box = b.find_window("^Brixo$", timeout=15)
        b.focus(box)
        b.key("Return")
        wait_until(lambda: b.window_gone(box), 10, what="the message box to close")
        b.focus()
        shown = digit(b.shot())
        b.wait_picture(lambda i: digit(i) not in (None, shown), what="the program going on after the refused state")
        check(b.quit_with_escape() == 0, "brixo did not end normally")


if __name__ == "__main__":
    sys.exit(main(scenario))
