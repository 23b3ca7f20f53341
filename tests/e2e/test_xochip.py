#!/usr/bin/env python3
"""An XO-CHIP program of our own in the real window: with the XO-CHIP preset chosen for it in the
store, it runs as XO-CHIP, shows its two planes in the theme's four colours, and its sound
pattern reaches the audio output at the bit rate of its pitch."""
import sys
import time

import chip8asm
from brixo_e2e import SILENCE, check, main, session

# Octo:
#   : main
#     i := block
#     plane 1  v0 := 0   sprite v0 v1 8
#     plane 2  v0 := 16  sprite v0 v1 8
#     plane 3  v0 := 32  sprite v0 v1 8
#     i := tone  audio  va := 64  pitch := va
#     loop
#       va := 60  buzzer := va  va := 30  delay := va
#       loop va := delay  if va != 0 then again
#     again
#   : block  0xFF 0xFF ... (16 bytes)
#   : tone   0xAA 0xAA ... (16 bytes)
ROM = chip8asm.assemble([
    ("LDI", "block"),
    0xF101, 0x6000, 0xD018,
    0xF201, 0x6010, 0xD018,
    0xF301, 0x6020, 0xD018,
    ("LDI", "tone"), 0xF002, 0x6A40, 0xFA3A,
    "loop:",
    0x6A3C, 0xFA18, 0x6A1E, 0xFA15,
    "wait:",
    0xFA07, 0x3A00, ("JP", "wait"),
    ("JP", "loop"),
    "block:", bytes([0xFF] * 16),
    "tone:", bytes([0xAA] * 16),
])
WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def alternations_per_second(data, rate=44100):
    """Changes between samples above and below silence, per second: the bit rate of a pattern
    whose bits alternate."""
    first = last = changes = 0
    previous = 0
    for i, x in enumerate(data):
        side = 1 if x > SILENCE else -1 if x < SILENCE else 0
        if side == 0:
            continue
        if previous and side != previous:
            if changes == 0:
                first = i
            last = i
            changes += 1
        previous = side
    return (changes - 1) * rate / (last - first) if changes > 1 else 0.0


def scenario(binary):
    with session(binary, "xochip") as b:
        check(b.quit_with_escape() == 0, "the first start did not end normally")
        with open(b.config_file, "a", encoding="utf-8") as f:
            f.write("[Compatibility]\nxo.ch8=xochip\n")
        b.start()
        rom = b.write_file("xo.ch8", ROM)
        b.open_rom(rom)
        b.wait_title("Brixo - xo.ch8")
        img = b.wait_picture(lambda i: i.machine_pixels(64, 32)[2][34] == WHITE, what="the block on both planes")
        row = img.machine_pixels(64, 32)[2]
        plane1, plane2, both, none = row[2], row[18], row[34], row[50]
        check(both == WHITE, "both planes show %s, not the theme's foreground" % (both,))
        check(none == BLACK, "the background shows %s" % (none,))
        check(len({plane1, plane2, both, none}) == 4, "not four colours: %s" % ([plane1, plane2, both, none],))

        time.sleep(0.5)
        start = b.audio_size()
        time.sleep(1.5)
        rate = alternations_per_second(b.audio_bytes(start))
        check(abs(rate - 4000) <= 40, "the pattern plays at %.1f bits a second, not 4000" % rate)
        check(b.quit_with_escape() == 0, "brixo ended with a non-zero status")
        check(b.read_config().get("Compatibility", {}).get("xo.ch8") == "xochip", "the choice was not kept")


if __name__ == "__main__":
    sys.exit(main(scenario))
