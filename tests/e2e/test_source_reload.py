#!/usr/bin/env python3
"""An Octo source given on the command line is assembled and run by the real program. Saved
again (by rename, as many editors save) it runs again as saved; a save that does not assemble
prints its place on standard output and the program that did assemble goes on showing its
picture; the save that mends it runs again. A source that does not assemble at the start runs
once a save mends it. The time from each good save to its picture is printed."""
import os
import sys
import time

from brixo_e2e import check, main, session, wait_until

BLOCK = ": main\n  i := block\n  v0 := %d\n  sprite v0 v1 8\n: spin\n  jump spin\n: block\n" + "  0xFF" * 8 + "\n"


def save(b, name, text):
    """Writes the file next to the source and renames it over it."""
    temp = b.write_file(name + ".tmp", text.encode())
    os.replace(temp, b.path(name))
    return time.monotonic()


def lit_at(img, x):
    return img.machine_pixels(64, 32)[2][x] != (0, 0, 0)


def scenario(binary):
    with session(binary, "source_reload", start=False) as b:
        source = b.write_file("live.8o", (BLOCK % 0).encode())
        b.start(source, title="Brixo - live.8o")
        b.wait_picture(lambda i: lit_at(i, 2), what="the block of the first program")

        saved = save(b, "live.8o", BLOCK % 40)
        b.wait_picture(lambda i: lit_at(i, 42) and not lit_at(i, 2), what="the block moved by the save")
        print("the saved program's picture showed %.0f ms after the save" % ((time.monotonic() - saved) * 1000))

        save(b, "live.8o", ": main\n  i := block\n  sprite v0 v1 99\n")
        deadline = time.monotonic() + 10
        while "live.8o:3:" not in b.stdout_text() and time.monotonic() < deadline:
            time.sleep(0.1)
        check("live.8o:3:" in b.stdout_text(), "no error with its line on standard output: %r" % b.stdout_text()[-300:])
        img = b.shot()
        check(lit_at(img, 42), "the program that did assemble no longer shows its picture")
        check(b.title() == "Brixo - live.8o", "the title is now %r" % b.title())

        saved = save(b, "live.8o", BLOCK % 20)
        b.wait_picture(lambda i: lit_at(i, 22) and not lit_at(i, 42), what="the block of the mended save")
        print("the mended program's picture showed %.0f ms after the save" % ((time.monotonic() - saved) * 1000))
        check(b.quit_with_escape() == 0, "brixo ended with a non-zero status")

    # A source that does not assemble when brixo starts says why in a box, and runs once mended.
    with session(binary, "source_mended", start=False) as b:
        source = b.write_file("mend.8o", b": main\n  i := block\n  sprite v0 v1 99\n")
        b.start(source)
        wait_until(lambda: b.own_windows("^Brixo$"), 20, what="the box about the source")
        saved = save(b, "mend.8o", BLOCK % 10)
        b.wait_title("Brixo - mend.8o")
        b.answer_boxes(("Brixo",), settle=2)
        b.wait_picture(lambda i: lit_at(i, 12), what="the block of the mended source")
        print("the mended source's picture showed %.0f ms after the save" % ((time.monotonic() - saved) * 1000))
        check(b.quit_with_escape() == 0, "brixo ended with a non-zero status")


if __name__ == "__main__":
    sys.exit(main(scenario))
