#!/usr/bin/env python3
"""F9 records the window's picture as an animated GIF in Pictures/Brixo/, named after the
program, and F9 again ends the file: it decodes, and holds the frames the picture moved through."""
import glob
import os
import sys

import chip8asm
from brixo_e2e import check, main, run, session, wait_until


def scenario(binary):
    with session(binary, "gif-recording") as b:
        b.open_rom(b.write_file("moving.ch8", chip8asm.animation_rom()))
        b.wait_title("Brixo - moving.ch8")
        b.focus()
        b.key("F9")
        # The block moves at 30 columns a second: record until the picture has changed twice.
        first = b.shot()
        b.wait_picture(lambda i: i.data != first.data, what="the picture to move")
        second = b.shot()
        b.wait_picture(lambda i: i.data != second.data, what="the picture to move again")
        b.focus()
        b.key("F9")
        pictures = os.environ.get("XDG_PICTURES_DIR") or os.path.join(b.home, "Pictures")
        pattern = os.path.join(pictures, "Brixo", "moving-*.gif")
        wait_until(lambda: glob.glob(pattern), 10, what="the GIF in " + pattern)
        gif = glob.glob(pattern)[0]
        frames = run("identify", "-format", "%wx%h\n", gif).split()
        check(len(frames) > 1, "the GIF holds %d frames" % len(frames))
        check(frames[0] == "256x128", "the GIF is %s, not the machine's 64x32 scaled by 4" % frames[0])
        check(b.quit_with_escape() == 0, "brixo did not end with status 0")


if __name__ == "__main__":
    sys.exit(main(scenario))
