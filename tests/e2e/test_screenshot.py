#!/usr/bin/env python3
"""CTRL+S: a path typed into the save dialog gets a PNG of the canvas at its pixel size
(640x320 at start-up), confirmed by the "Screenshot saved." box; emulation runs afterwards."""
import os
import subprocess
import sys
import time

from brixo_e2e import SAVE_DIALOG_TITLE, Image, check, main, run, session, wait_until


def scenario(binary):
    with session(binary, "screenshot") as b:
        b.wait_picture(lambda i: i.non_black() > 2000, what="the logo")
        target = b.path("shots/logo")  # no extension: the PNG filter adds ".png"
        os.makedirs(os.path.dirname(target))
        b.key("ctrl+s")
        b.answer_file_dialog(SAVE_DIALOG_TITLE, target)
        box = b.find_window("^Brixo$", timeout=15)
        b.focus(box)
        b.key("Return")
        wait_until(lambda: b.window_gone(box), 10, what="the confirmation box to close")
        saved = target + ".png"
        check(os.path.exists(saved), "no file %s (folder holds %s)" % (saved, os.listdir(os.path.dirname(target))))
        with open(saved, "rb") as f:
            check(f.read(8) == b"\x89PNG\r\n\x1a\n", "the screenshot is not PNG data")
        size = run("identify", "-format", "%wx%h", saved).strip()
        check(size == "640x320", "the screenshot is %s, not 640x320" % size)
        raw = subprocess.run(["convert", saved, "-depth", "8", "ppm:-"], stdout=subprocess.PIPE, check=True).stdout
        check(Image.from_ppm(raw).non_black() > 2000, "the screenshot does not show the logo")
        time.sleep(0.3)
        check(b.quit_with_escape() == 0, "brixo did not end normally after the screenshot")


if __name__ == "__main__":
    sys.exit(main(scenario))
