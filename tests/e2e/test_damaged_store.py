#!/usr/bin/env python3
"""Starts on damaged or unusable configuration stores: a file cut short, one with garbage
lines and values (speed steps -1 and 99 among them), one with a key text that does not parse,
and a store that cannot be written at all (its file's place is taken by a folder, which stops
root too). The program starts, shows the user's theme that still reads back, ends with
status 0, and the store keeps the user's other settings."""
import os
import sys

from brixo_e2e import ERROR_BOXES, check, main, session

GAMEBOY_LIT = (0x10, 0x3F, 0x10)
GAMEBOY_BACK = (0x9C, 0xB9, 0x16)
KEYS = ["KP_0", "KP_7", "KP_8", "KP_9", "KP_4", "KP_5", "KP_6", "KP_1", "KP_2", "KP_3",
        "KP_MULTIPLY", "KP_ENTER", "KP_DECIMAL", "KP_ADD", "KP_SUBTRACT", "KP_DIVIDE"]


def store(settings="", keys=None, ratios="Chip-8=5\nHiRes\\ Chip-8=5\nSChip-8=6\nMChip-8=8\n"):
    keys = keys or KEYS
    return ("FirstInit=1\nLastFolder=/srv/roms\nFullScreen=0\nSpeedAuto=0\nDisplayHUD=0\nFiltered=0\n"
            "SyncClock=0\nColorTheme=2\nInverseColor=0\nSound=1\nUseSleep=1\n" + settings +
            "[Keys/General]\n" + "".join("%d=%s\n" % (n, k) for n, k in enumerate(keys)) +
            "[FrequencyRatio]\n" + ratios)


full = store()
CASES = [
    # name, file content (None: a folder in its place), expected stored values afterwards
    ("truncated", full[:full.index("[Keys/General]") + 40],
     {"ColorTheme": "2", "LastFolder": "/srv/roms", "SyncClock": "0", "SpeedAuto": "0"}),
    ("garbage", store("Sound=banana\n\x01\x02\xff=\n[[[\n=x\nColorTheme\n",
                      ratios="Chip-8=-1\nHiRes\\ Chip-8=99\nSChip-8=6\nMChip-8=8\n"),
     {"ColorTheme": "2", "LastFolder": "/srv/roms", "FrequencyRatio/Chip-8": "3",
      "FrequencyRatio/SChip-8": "6", "FrequencyRatio/MChip-8": "8"}),
    ("bad-key", store(keys=KEYS[:1] + ["xyz"] + KEYS[2:]),
     {"ColorTheme": "2", "LastFolder": "/srv/roms", "Keys/General/1": "KP_7", "FrequencyRatio/MChip-8": "8"}),
    ("unwritable", None, {}),
]


def lookup(cfg, path):
    group, _, key = path.rpartition("/")
    return cfg.get(group, {}).get(key)


def colours(img):
    return {p for row in img.machine_pixels(64, 32) for p in row}


def scenario(binary):
    for name, content, expected in CASES:
        def prepare(b):
            os.makedirs(os.path.dirname(b.config_file))
            if content is None:
                os.makedirs(b.config_file)
            else:
                with open(b.config_file, "wb") as f:
                    f.write(content.encode("latin-1"))

        with session(binary, "store-" + name, start=False, prepare=prepare) as b:
            b.start()
            if name == "bad-key":
                check(b.boxes_answered == ["Error reading key"], "boxes shown: %s" % b.boxes_answered)
            logo = b.wait_picture(lambda i: i.non_black() > 2000, what="the logo (%s)" % name)
            if content is not None:
                check(colours(logo) == {GAMEBOY_LIT, GAMEBOY_BACK},
                      "%s: the stored theme is lost, the logo shows %s" % (name, sorted(colours(logo))[:3]))
            # A store that cannot be read holds no bindings, which the program reports as
            # unreadable keys ("Error reading key") at start and at the save of the exit;
            # those boxes are confirmed, and the exit must not turn into a save loop.
            check(b.quit_with_escape(timeout=30, answer=ERROR_BOXES) == 0, "%s: no normal end" % name)
            if content is not None:
                cfg = b.read_config()
                for path, value in expected.items():
                    check(lookup(cfg, path) == value,
                          "%s: stored %s is %r, not %r" % (name, path, lookup(cfg, path), value))
            else:
                check(os.path.isdir(b.config_file), "the folder in the store's place was replaced")


if __name__ == "__main__":
    sys.exit(main(scenario))
