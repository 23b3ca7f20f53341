#!/usr/bin/env python3
"""Writes the seed inputs of the input-recording fuzz target (brixo-fuzz-recording) into this
folder: a recording of each machine type, one that starts from a saved state, and damaged ones.
Run it again after changing the format (engine/InputRecording.h): python3 make_seeds.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def recording(machine_type, keys, state=None, end=600):
    text = "Brixo input recording 1\nrom %s\ntype %s\ncompatibility auto\nsteps-per-frame 11\nseed 42\n" % (
        "0123456789abcdef0123456789abcdef01234567", machine_type)
    if state:
        text += "state %s %s\n" % ("f" * 40, state)
    for frame, mask in keys:
        text += "%d %04x\n" % (frame, mask)
    return text + "end %d\n" % end


seeds = {
    "chip8.txt": recording("chip8", [(10, 0x0020), (30, 0), (31, 0x8001)]),
    "schip.txt": recording("schip", [(1, 0xFFFF)]),
    "xochip-state.txt": recording("xochip", [(0, 0x0002)], state="quick.state"),
    "megachip.txt": recording("megachip", [], end=0),
    "cut-short.txt": recording("hires", [(5, 1), (6, 2)])[:-8],
    "newer.txt": "Brixo input recording 9\n",
}
for name, text in seeds.items():
    with open(os.path.join(HERE, name), "w") as out:
        out.write(text)
