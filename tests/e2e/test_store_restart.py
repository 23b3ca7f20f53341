#!/usr/bin/env python3
"""ESC ends the program with status 0 and leaves the store holding the settings and the
opened ROM's key profile; the theme chosen in the menu ("Game Boy") is stored and a second
start shows the logo in its colours."""
import os
import sys
import time

import chip8asm
from brixo_e2e import Failure, check, main, run, session, wait_until

GAMEBOY_LIT = (0x10, 0x3F, 0x10)
GAMEBOY_BACK = (0x9C, 0xB9, 0x16)


def choose_game_boy(b):
    """Emulation > Color Theme > Game Boy, with the mouse (the window passes every key press to
    the machine, so the menu bar takes no keys). The rows are where the GTK theme here puts them;
    the submenu is found as the program's rightmost popup, since the width of the menu depends on
    its labels. Each step waits for its menu's window to show, however slowly a busy machine opens
    it."""
    x, y, _, _ = b.geometry(b.window)
    shown = len(b.own_windows(""))
    # Other tests' windows share the X server and may lie over this one: raised first, and the
    # click is tried again when no menu opens.
    for attempt in range(3):
        run("xdotool", "windowraise", str(b.window))
        run("xdotool", "mousemove", str(x + 80), str(y + 12), "click", "1")
        try:
            wait_until(lambda: len(b.own_windows("")) > shown, 5, what="the Emulation menu")
            break
        except Failure:
            if attempt == 2:
                raise
    time.sleep(0.3)
    run("xdotool", "mousemove", str(x + 110), str(y + 140))  # "Color Theme"

    def submenu():
        out = run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(b.proc.pid), "--class", "",
                  check_rc=False)
        popups = [b.geometry(int(w)) for w in out.split()]
        popups = [g for g in popups if g[0] > x + 110]
        return max(popups) if popups else None
    sx, _, _, _ = wait_until(submenu, 10, what="the Color Theme submenu")
    run("xdotool", "mousemove", str(sx + 30), str(y + 140))  # into the submenu
    time.sleep(0.3)
    run("xdotool", "mousemove", str(sx + 45), str(y + 190), "click", "1")  # "Game Boy"
    wait_until(lambda: len(b.own_windows("")) <= shown, 10, what="the menus to close")


def colours(img):
    return {p for row in img.machine_pixels(64, 32) for p in row}


def scenario(binary):
    with session(binary, "store-restart") as b:
        rom = b.write_file("fill.ch8", chip8asm.filled_rom())
        b.open_rom(rom)
        b.wait_title("Brixo - fill.ch8")
        half = [["#"] * 32 + ["."] * 32 for _ in range(32)]
        b.wait_picture(lambda i: i.lit_map(64, 32) == half, what="the left half lit")

        choose_game_boy(b)
        img = b.wait_picture(lambda i: colours(i) == {GAMEBOY_LIT, GAMEBOY_BACK}, what="the Game Boy colours")
        check(img.machine_pixels(64, 32)[0][0] == GAMEBOY_LIT, "lit pixels are not the Game Boy foreground")

        check(b.quit_with_escape() == 0, "ESC did not end the program with status 0")
        cfg = b.read_config()
        root = cfg[""]
        for key, value in (("FirstInit", "1"), ("ColorTheme", "2"), ("Sound", "1"), ("SpeedAuto", "1"),
                           ("LastFolder", b.dir)):
            check(root.get(key) == value, "stored %s is %r, not %r" % (key, root.get(key), value))
        # The ROM's bindings were not changed: they all come from "General", none is copied.
        check(not cfg.get("Keys/fill.ch8"), "the ROM's profile holds %s" % cfg.get("Keys/fill.ch8"))
        check(cfg.get("FrequencyRatio", {}).get("Chip-8") == "3", "the CHIP-8 speed step is not stored")

        # Second start in the same home: the stored theme is applied to the logo.
        b.stop()
        b.start()
        logo = b.wait_picture(lambda i: i.non_black() > 2000 and GAMEBOY_LIT in colours(i), what="the logo")
        check(colours(logo) == {GAMEBOY_LIT, GAMEBOY_BACK}, "the logo shows %s" % sorted(colours(logo)))
        check(b.quit_with_escape() == 0, "the second run did not end with status 0")
        check(os.path.getsize(b.config_file) > 0, "the store is empty after the second run")


if __name__ == "__main__":
    sys.exit(main(scenario))
