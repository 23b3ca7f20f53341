#!/usr/bin/env python3
"""A paused program stays paused through the commands that stop it for a while: the screenshot
dialog (CTRL+S, cancelled), a speed step (CTRL with keypad +) and the keypad test (CTRL+K).
None of them shows an error box or lets the picture move; CTRL+SPACE then resumes it."""
import sys
import time

import chip8asm
from brixo_e2e import SAVE_DIALOG_TITLE, check, main, run, session, wait_until


def scenario(binary):
    with session(binary, "pause-commands") as b:
        b.open_rom(b.write_file("moving.ch8", chip8asm.animation_rom()))
        b.wait_title("Brixo - moving.ch8")

        def other_windows():
            out = run("xdotool", "search", "--onlyvisible", "--pid", str(b.proc.pid), check_rc=False)
            return [int(x) for x in out.split() if int(x) != b.window]

        def still(what, seconds=1.0):
            """The picture does not change for `seconds` and no other window shows up."""
            first = b.shot()
            end = time.time() + seconds
            while time.time() < end:
                check(b.shot().data == first.data, "the paused picture moves after %s" % what)
            check(not other_windows(), "a window appeared after %s: %s" % (what, other_windows()))

        b.key("ctrl+space")
        # The block moves at 30 columns a second: one picture that holds for a second is paused.
        still("CTRL+SPACE")

        b.key("ctrl+s")
        dialog = b.find_window("^%s$" % SAVE_DIALOG_TITLE, timeout=20)
        b.focus(dialog)
        b.key("Escape")
        wait_until(lambda: b.window_gone(dialog), 15, what="the save dialog to close")
        b.focus()
        still("the cancelled screenshot")

        b.key("ctrl+KP_Add")
        still("a speed step")

        b.key("ctrl+k")
        # The keypad test starts on a cleared screen and stays paused there.
        b.wait_picture(lambda i: i.non_black() == 0, what="the cleared screen of the keypad test")
        still("CTRL+K")

        b.key("ctrl+space")
        b.wait_picture(lambda i: i.non_black() > 0, what="the keypad test to run after resuming")
        check(b.quit_with_escape() == 0, "brixo did not end with status 0")


if __name__ == "__main__":
    sys.exit(main(scenario))
