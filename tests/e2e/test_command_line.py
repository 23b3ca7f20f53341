#!/usr/bin/env python3
"""The command line of the real program. --help, --version and every mistake end it at once
with their status, their text on the right stream and no window; the other options open the
window. A ROM given at start opens as File > Open would open it; one that can't be read (empty,
a folder, missing) is reported in a message box and the logo runs. The settings given for one
run (--fullscreen, --speed, --quirks, --mute) leave the store as it was."""
import os
import subprocess
import sys
import time

import chip8asm
from brixo_e2e import WINDOW_TITLE, Failure, check, main, run, session, wait_until

MESSAGE_BOX = "Brixo"
SCREEN = (1600, 1200)  # scripts/with-xvfb.sh


def windows_of(pid):
    out = run("xdotool", "search", "--all", "--pid", str(pid), "--name", ".", check_rc=False)
    return out.split()


def run_to_end(b, args, timeout=20):
    """Runs brixo with `args` until it ends; its status, standard output and error, and whether
    it ever had a window."""
    proc = subprocess.Popen([b.binary, *args], env=b.env(), cwd=b.dir, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    seen = False
    end = time.time() + timeout
    while proc.poll() is None:
        if windows_of(proc.pid):
            seen = True
        if time.time() > end:
            proc.kill()
            proc.wait()
            raise Failure("brixo %s did not end within %d s" % (" ".join(args), timeout))
        time.sleep(0.05)
    out, err = proc.communicate()
    return proc.returncode, out.decode(errors="replace"), err.decode(errors="replace"), seen


def ending_options(b):
    rom = b.write_file("a.ch8", chip8asm.filled_rom())
    table = [
        # arguments, status, text on standard output, text on standard error (None: empty)
        (["--help"], 0, "Usage: brixo", None),
        (["-h", rom], 0, "--fullscreen", None),
        (["--version"], 0, "Brixo 1.3\n", None),
        (["--bogus"], 2, None, "Usage: brixo"),
        (["--speed", "3x"], 2, None, "unknown speed"),
        (["--speed"], 2, None, "Usage: brixo"),
        (["--quirks", "nope", rom], 2, None, "unknown quirk preset"),
        (["--quirks"], 2, None, "Usage: brixo"),
        ([rom, rom], 2, None, "Usage: brixo"),
    ]
    for args, status, out_text, err_text in table:
        shown = " ".join(args)
        code, out, err, seen = run_to_end(b, args)
        check(code == status, "brixo %s ended with %d, not %d" % (shown, code, status))
        check(not seen, "brixo %s opened a window" % shown)
        for stream, text, name in ((out, out_text, "output"), (err, err_text, "error")):
            if text is None:
                check(stream == "", "brixo %s wrote to standard %s: %r" % (shown, name, stream))
            else:
                check(text in stream, "standard %s of brixo %s lacks %r: %r" % (name, shown, text, stream))
    check(not os.path.exists(b.config_file), "an option that ends the program wrote the store")


def store_without_window_place(b):
    groups = b.read_config()
    groups.pop("Window", None)
    return groups


def running_options(b):
    # A first run makes the store; the next ones must leave it as it is.
    b.start()
    check(b.quit_with_escape() == 0, "the first run did not end with status 0")
    before = store_without_window_place(b)

    for args in (["--mute"], ["--speed", "8x"], ["--quirks", "chip48"], ["--speed=auto", "--mute"]):
        b.start(*args)
        check(b.proc.poll() is None, "brixo %s ended" % " ".join(args))
        check(b.quit_with_escape() == 0, "brixo %s did not end with status 0" % " ".join(args))
        after = store_without_window_place(b)
        check(after == before, "brixo %s changed the store: %s -> %s" % (" ".join(args), before, after))

    rom = b.write_file("fill.ch8", chip8asm.filled_rom())
    b.start("--fullscreen", "--speed", "1/4x", "--quirks", "superchip", "--mute", rom,
            title="^Brixo - fill\\.ch8$")
    _, _, w, h = b.geometry(b.window)
    check(w >= SCREEN[0] and h >= SCREEN[1], "--fullscreen gave a window of %dx%d" % (w, h))
    # The first ESC gives the window back from full screen, the second quits.
    b.focus()
    b.key("Escape")
    end = time.time() + 10
    while b.proc.poll() is None and b.geometry(b.window)[2] >= SCREEN[0] and time.time() < end:
        time.sleep(0.1)
    check(b.proc.poll() is None, "ESC in full screen ended brixo")
    check(b.geometry(b.window)[2] < SCREEN[0], "ESC did not leave full screen")
    check(b.quit_with_escape() == 0, "the run with every run-only option did not end with status 0")
    after = store_without_window_place(b)
    # Opening the ROM made its key profile and the last folder, nothing else.
    for group in ("", "FrequencyRatio"):
        check({k: v for k, v in after.get(group, {}).items() if k != "LastFolder"}
              == {k: v for k, v in before.get(group, {}).items() if k != "LastFolder"},
              "the run-only options changed [%s]: %s -> %s" % (group, before.get(group), after.get(group)))
    check(not any(k.startswith("Compatibility") and g for k, g in after.items()),
          "a compatibility choice was stored: %s" % {k: g for k, g in after.items() if k.startswith("Compat")})


def rom_at_start(b):
    good = b.write_file("good.ch8", chip8asm.filled_rom())
    b.start(good, title="^Brixo - good\\.ch8$")
    half = [["#"] * 32 + ["."] * 32 for _ in range(32)]
    b.wait_picture(lambda i: i.lit_map(64, 32) == half, what="the ROM given at start")
    b.stop()

    empty = b.write_file("empty.ch8", b"")
    folder = b.path("folder.ch8")
    os.makedirs(folder)
    for path in (empty, folder, b.path("missing.ch8")):
        b.start(path, answer=(MESSAGE_BOX,))
        wait_until(lambda: b.answer_boxes((MESSAGE_BOX,)) or b.boxes_answered, 15,
                   what="the message box about %s" % path)
        check(b.boxes_answered == [MESSAGE_BOX], "boxes shown for %s: %s" % (path, b.boxes_answered))
        check(b.title() == WINDOW_TITLE, "with %s the title is %r" % (path, b.title()))
        b.focus()
        b.wait_picture(lambda i: i.non_black() > 2000, what="the logo after %s" % path)
        check(b.proc.poll() is None, "brixo ended after %s" % path)
        b.stop()


def scenario(binary):
    with session(binary, "command-line", start=False) as b:
        ending_options(b)
        running_options(b)
        rom_at_start(b)


if __name__ == "__main__":
    sys.exit(main(scenario))
