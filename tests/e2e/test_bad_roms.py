#!/usr/bin/env python3
"""Images the user may pick by mistake, opened through the file dialog one after another in
one session: an empty file runs (as an empty program), random bytes run without bringing the
program down, a file of 16 MiB + 1 byte is refused like an unreadable one (generic title,
nothing runs) and one of exactly 16 MiB is taken. The program ends normally afterwards."""
import os
import random
import sys
import time

from brixo_e2e import WINDOW_TITLE, check, main, session

MIB16 = 16 * 1024 * 1024


def scenario(binary):
    with session(binary, "bad-roms") as b:
        rnd = random.Random(20261220)
        cases = [
            ("empty.ch8", b"", "Brixo - empty.ch8"),
            ("noise.ch8", bytes(rnd.getrandbits(8) for _ in range(4096)), "Brixo - noise.ch8"),
            ("huge.ch8", None, WINDOW_TITLE),          # 16 MiB + 1
            ("limit.ch8", None, "Brixo - limit.ch8"),  # exactly 16 MiB
        ]
        for name, data, title in cases:
            path = b.path(name)
            if data is None:
                with open(path, "wb") as f:
                    f.truncate(MIB16 + (1 if name == "huge.ch8" else 0))
            else:
                b.write_file(name, data)
            b.open_rom(path)
            if title != WINDOW_TITLE:
                b.wait_title(title)
            time.sleep(2.0)  # let it run
            check(b.proc.poll() is None, "brixo ended after opening %s" % name)
            check(b.title() == title, "after %s the title is %r, not %r" % (name, b.title(), title))
            if name == "huge.ch8":
                # Nothing runs: the picture stays as it is.
                first = b.shot()
                time.sleep(0.5)
                check(b.shot().data == first.data, "the picture changes after a refused image")
        check(b.quit_with_escape() == 0, "brixo did not end with status 0")
        os.remove(b.path("huge.ch8"))
        os.remove(b.path("limit.ch8"))


if __name__ == "__main__":
    sys.exit(main(scenario))
