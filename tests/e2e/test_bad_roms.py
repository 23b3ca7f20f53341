#!/usr/bin/env python3
"""Images the user may pick by mistake, opened through the file dialog one after another in
one session while an animation runs. An empty file and one of 16 MiB + 1 byte are refused with
a message box: the animation goes on under its own title and no key profile is stored for the
refused file. Random bytes run without bringing the program down, and a file of exactly
16 MiB is taken. The program ends normally afterwards."""
import os
import random
import sys

import chip8asm
from brixo_e2e import check, main, session, wait_until

MIB16 = 16 * 1024 * 1024
MESSAGE_BOX = "Brixo"


def scenario(binary):
    with session(binary, "bad-roms") as b:
        b.open_rom(b.write_file("moving.ch8", chip8asm.animation_rom()))
        b.wait_title("Brixo - moving.ch8")

        def still_moving(after):
            first = b.shot()
            b.wait_picture(lambda i: i.data != first.data, what="the animation to go on after %s" % after)

        for name, size in (("empty.ch8", 0), ("huge.ch8", MIB16 + 1)):
            path = b.path(name)
            with open(path, "wb") as f:
                f.truncate(size)
            b.boxes_answered = []
            b.open_rom(path)
            wait_until(lambda: b.answer_boxes((MESSAGE_BOX,)) or b.boxes_answered, 15,
                       what="the message box about %s" % name)
            check(b.boxes_answered == [MESSAGE_BOX], "boxes shown for %s: %s" % (name, b.boxes_answered))
            b.focus()
            check(b.title() == "Brixo - moving.ch8", "after %s the title is %r" % (name, b.title()))
            still_moving(name)

        rnd = random.Random(20261220)
        b.write_file("noise.ch8", bytes(rnd.getrandbits(8) for _ in range(4096)))
        with open(b.path("limit.ch8"), "wb") as f:
            f.truncate(MIB16)
        for name in ("noise.ch8", "limit.ch8"):
            b.open_rom(b.path(name))
            b.wait_title("Brixo - %s" % name)
            check(b.proc.poll() is None, "brixo ended after opening %s" % name)

        check(b.quit_with_escape() == 0, "brixo did not end with status 0")
        groups = b.read_config()
        for name in ("empty.ch8", "huge.ch8"):
            check("Keys/%s" % name not in groups, "a key profile was stored for the refused %s" % name)
        os.remove(b.path("huge.ch8"))
        os.remove(b.path("limit.ch8"))


if __name__ == "__main__":
    sys.exit(main(scenario))
