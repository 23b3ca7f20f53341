#!/usr/bin/env python3
"""SIGTERM or SIGINT while a modal dialog is open: the About box, a message box (an empty ROM
refused) and the file dialog, a dialog of the toolkit's own. Each dialog is ended and the program takes
its orderly exit: status 0 within 2 s, and the settings of the session (the sound switched
off with CTRL+M) are stored."""
import re
import signal
import sys
import time

from brixo_e2e import OPEN_DIALOG_TITLE, WINDOW_TITLE, check, main, session, wait_until


def about(b):
    b.key("F1")
    return "^%s$" % re.escape(WINDOW_TITLE), 2


def message_box(b):
    b.write_file("empty.ch8", b"")
    b.key("ctrl+o")
    b.answer_file_dialog(OPEN_DIALOG_TITLE, b.path("empty.ch8"))
    return "^Brixo$", 1


def file_dialog(b):
    b.key("ctrl+o")
    return "^%s$" % re.escape(OPEN_DIALOG_TITLE), 1


KINDS = [("about", about, signal.SIGTERM), ("message-box", message_box, signal.SIGINT),
         ("file-dialog", file_dialog, signal.SIGTERM)]


def scenario(binary):
    for name, open_dialog, signum in KINDS:
        with session(binary, "signal-" + name) as b:
            b.key("ctrl+m")
            pattern, count = open_dialog(b)
            wait_until(lambda: len(b.own_windows(pattern)) >= count, 20, what="the %s" % name)
            b.proc.send_signal(signum)
            start = time.time()
            while b.proc.poll() is None and time.time() - start < 5:
                time.sleep(0.05)
            took = time.time() - start
            check(b.proc.poll() is not None, "%s: still running %.0f s after the signal" % (name, took))
            check(b.proc.returncode == 0, "%s: ended with status %s" % (name, b.proc.returncode))
            check(took < 2, "%s: took %.1f s to end" % (name, took))
            check(b.read_config()[""].get("Sound") == "0", "%s: the muted sound was not stored" % name)


if __name__ == "__main__":
    sys.exit(main(scenario))
