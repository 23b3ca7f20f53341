#!/usr/bin/env python3
"""Writes the seed inputs of the configuration fuzz target (brixo-fuzz-config) into this
folder: a complete store as a first start writes it, one with controller bindings and odd
values, one with second bindings and controller texts whose numbers do not fit, one bound to the
last controller number, and a damaged one. Run it again after changing them: python3 make_seeds.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

DEFAULT_KEYS = ["KP_0", "KP_7", "KP_8", "KP_9", "KP_4", "KP_5", "KP_6", "KP_1", "KP_2", "KP_3",
                "Num *", "Num Enter", "Num .", "Num +", "Num -", "Num /"]


SECOND_KEYS = ["X", "1", "2", "3", "Q", "W", "E", "A", "S", "D", "Z", "C", "4", "R", "F", "V"]


def store(settings, profiles, ratios, seconds=()):
    lines = ["%s=%s" % kv for kv in settings]
    lines.append("[Keys]")
    seconds = dict(seconds)
    for name, keys in profiles:
        lines.append("[Keys/%s]" % name)
        lines += ["%d=%s" % (n, k) for n, k in enumerate(keys) if k is not None]
        lines += ["Alt%d=%s" % (n, k) for n, k in enumerate(seconds.get(name, [])) if k is not None]
    lines.append("[FrequencyRatio]")
    lines += ["%s=%s" % kv for kv in ratios]
    return ("\n".join(lines) + "\n").encode()


BASE = [("FirstInit", "1"), ("LastFolder", "/tmp/roms"), ("FullScreen", "0"), ("SpeedAuto", "1"),
        ("DisplayHUD", "0"), ("Filtered", "0"), ("SyncClock", "1"), ("ColorTheme", "0"),
        ("InverseColor", "0"), ("Sound", "1"), ("UseSleep", "1")]
RATIOS = [("Chip-8", "3"), ("HiRes\\ Chip-8", "3"), ("SChip-8", "4"), ("MChip-8", "7")]

SEEDS = {
    "default.conf": store(BASE, [("General", DEFAULT_KEYS)], RATIOS),
    "controllers.conf": store(
        BASE[:3] + [("SpeedAuto", "0"), ("ColorTheme", "6"), ("InverseColor", "1")],
        [("General", DEFAULT_KEYS),
         ("game.ch8", ["JOY_0_LEFT", "JOY_0_RIGHT", "JOY_1_H-DOWN", "JOY_0_BTN_3", "joy_1_btn_4", "A", "F5",
                       "Space", "Ctrl+X", "KP_5", "JOY_2_", "KEY", "-134", "", "Num -", "Num /"])],
        [("Chip-8", "10"), ("HiRes\\ Chip-8", "-1"), ("SChip-8", "99"), ("MChip-8", "9")]),
    "second.conf": store(
        BASE,
        [("General", DEFAULT_KEYS),
         ("rom.ch8", [None, "W", None, None, "JOY_99999999_LEFT", None, "JOY_-1_LEFT", None, None, None, None,
                      None, None, None, None, "JOY_0_BTN_2147483647"])],
        RATIOS,
        [("General", SECOND_KEYS),
         ("rom.ch8", ["NONE", "JOY_1_BTN_69", "JOY_0_BTN_70", "JOY_21474835_UP", "JOY_21474836_UP", None, "q",
                      "none", None, None, None, None, None, None, None, "JOY_0_BTN_-1"])]),
    # Every binding of "General" on the last controller number there is: codes near INT_MIN.
    "last-controller.conf": store(
        BASE, [("General", ["JOY_21474835_UP"] * 16)], RATIOS, [("General", ["JOY_21474835_BTN_69"] * 16)]),
    "damaged.conf": b"FirstInit=1\nSound=yes\n[Keys/General]\n0=xyz\n1=\n[FrequencyRatio\nChip-8=3\x00\xff\n[[\n=\nSpeed",
}

if __name__ == "__main__":
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    print("wrote %d seeds to %s" % (len(SEEDS), HERE))
