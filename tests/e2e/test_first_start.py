#!/usr/bin/env python3
"""First start with an empty store: the window's title, a 640x320 canvas, the logo program
on it, and the store written with its defaults."""
import sys

from brixo_e2e import WINDOW_TITLE, check, main, session


def scenario(binary):
    with session(binary, "first-start") as b:
        check(b.title() == WINDOW_TITLE, "title is %r" % b.title())
        _, _, w, h = b.geometry(b.canvas_id())
        check((w, h) == (640, 320), "canvas is %dx%d, not 640x320" % (w, h))
        img = b.wait_picture(lambda i: i.non_black() > 2000, what="the logo on the canvas")
        # The logo is drawn in whole 10x10 machine pixels of the default theme: white on black.
        colours = {p for row in img.machine_pixels(64, 32) for p in row}
        check(colours <= {(0, 0, 0), (255, 255, 255)}, "logo colours %s" % sorted(colours)[:5])
        cfg = b.read_config()
        check(cfg[""].get("FirstInit") == "1", "FirstInit not stored")
        general = cfg.get("Keys/General", {})
        check(sorted(general) == sorted([str(n) for n in range(16)] + ["Alt%d" % n for n in range(16)]),
              "the General profile holds %s" % sorted(general))
        check(general["5"] == "KP_5" and general["Alt5"] == "W", "machine key 5 is bound to %s and %s"
              % (general["5"], general["Alt5"]))


if __name__ == "__main__":
    sys.exit(main(scenario))
