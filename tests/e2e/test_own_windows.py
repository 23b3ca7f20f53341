#!/usr/bin/env python3
"""Two programs side by side with windows of the same title: each session finds, focuses and
waits on its own program's windows only, whichever of them opened last."""
import re
import sys

from brixo_e2e import WINDOW_TITLE, check, main, run, session


def pid_of(wid):
    return int(run("xdotool", "getwindowpid", str(wid)).strip())


def scenario(binary):
    with session(binary, "own-first") as first, session(binary, "own-second") as second:
        check(first.window != second.window, "both sessions took window %d" % first.window)
        for b in (first, second):
            wid = b.find_window("^%s$" % re.escape(WINDOW_TITLE))
            check(pid_of(wid) == b.proc.pid, "a session found window %d of process %d, not its own %d"
                  % (wid, pid_of(wid), b.proc.pid))
        check(not first.window_gone(first.window), "the first window counts as gone")
        check(first.window_gone(second.window), "the other program's window counts as the session's own")
        # ESC reaches the program whose window was focused, and only that one.
        check(second.quit_with_escape() == 0, "the second program did not end with status 0")
        check(first.proc.poll() is None, "the first program ended on the second one's ESC")
        check(first.quit_with_escape() == 0, "the first program did not end with status 0")


if __name__ == "__main__":
    sys.exit(main(scenario))
