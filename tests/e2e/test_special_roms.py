#!/usr/bin/env python3
"""ROMs named on the command line that are no program file, and a name that is not UTF-8.
A FIFO (no writer) and /dev/zero are refused with a message box, at once: the window stays
up and ends with status 0. A ROM whose name holds bytes that are not UTF-8 opens: the window's
title names it and no box says the file does not exist."""
import os
import re
import sys

import chip8asm
from brixo_e2e import WINDOW_TITLE, check, main, session, wait_until

MESSAGE_BOX = "Brixo"


def scenario(binary):
    for name in ("fifo", "zero"):
        with session(binary, "special-" + name, start=False) as b:
            if name == "fifo":
                path = b.path("f.ch8")
                os.mkfifo(path)
            else:
                path = "/dev/zero"
            b.start(path)
            wait_until(lambda: b.answer_boxes((MESSAGE_BOX,), settle=0.5) or b.boxes_answered, 15,
                       what="the message about %s" % path)
            check(b.boxes_answered == [MESSAGE_BOX], "%s: boxes shown: %s" % (name, b.boxes_answered))
            check(b.title() == WINDOW_TITLE, "%s: the title is %r" % (name, b.title()))
            check(b.quit_with_escape() == 0, "%s: no normal end" % name)

    with session(binary, "latin1-name", start=False) as b:
        path = os.path.join(os.fsencode(b.dir), b"caf\xe9.ch8")
        with open(path, "wb") as f:
            f.write(chip8asm.filled_rom())
        # The ROM may open before the window is found: either title will do.
        b.start(os.fsdecode(path), title="^(%s|Brixo - .*)$" % re.escape(WINDOW_TITLE), answer=(MESSAGE_BOX,))
        wait_until(lambda: b.title().startswith("Brixo - caf") or b.boxes_answered, 15, what="the ROM's title")
        check(not b.boxes_answered, "a box was shown for the name that is not UTF-8")
        check(b.title().endswith(".ch8"), "the title is %r" % b.title())
        check(b.quit_with_escape() == 0, "no normal end")


if __name__ == "__main__":
    sys.exit(main(scenario))
