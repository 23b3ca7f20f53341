#!/usr/bin/env python3
"""Writes the seed inputs of the saved-state fuzz target (brixo-fuzz-state) into this folder:
state files of a CHIP-8, an SCHIP, a MegaChip and an XO-Chip machine (with a palette, a stack and a
digitised sound), one of them as a bare body, and a damaged one.
The records follow core/Chip8StateTags.h. Run it again after changing them: python3 make_seeds.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
GEOMETRY = {0: (64, 32), 3: (128, 64), 4: (256, 192), 5: (128, 64)}


def record(tag, data):
    return struct.pack("<HI", tag, len(data)) + data


def body(machine_type, extended, memory_size, stack=(), samples=None):
    w, h = GEOMETRY[machine_type]
    screen = bytes([0, 0, 0, 255]) * (w * h)
    out = record(1, struct.pack("<I", machine_type))
    out += record(2, bytes([extended]))
    out += record(3, struct.pack("<HH", w, h))
    out += record(4, struct.pack("<HH", 8, 5))
    out += record(5, bytes([2 if machine_type == 4 else 0]))
    out += record(6, bytes([1]))
    out += record(7, bytes([1 | 8]))
    out += record(8, bytes([0xFF]))
    out += record(9, bytes([1, 0, 0, 1, 0, 0, 0, 1]))
    out += record(10, struct.pack("<H", 0x1200))
    memory = bytearray(memory_size)
    memory[0x200:0x204] = bytes([0x70, 0x01, 0x12, 0x00])
    out += record(11, bytes(memory))
    out += record(12, bytes(range(16)))
    out += record(13, bytes(8))
    out += record(14, struct.pack("<I", 0x300))
    out += record(15, struct.pack("<I", 0x200))
    out += record(16, b"".join(struct.pack("<H", a) for a in stack))
    out += record(17, bytes([30, 5]))
    out += record(18, screen)
    out += record(19, screen)
    out += record(20, struct.pack("<II", 0xFFFFFFFF, 0x000000FF))
    out += record(21, b"".join(struct.pack("<I", i * 0x01010101) for i in range(256)))
    out += record(22, struct.pack("<I", 1 if samples is not None else 0))
    if samples is not None:
        out += record(23, samples)
    out += record(24, struct.pack("<I", 8000))
    out += record(25, bytes([0]))
    out += record(26, b"48271")
    if machine_type == 5:  # XO-Chip: planes, plane mask, flag registers, sound pattern, pitch
        out += record(40, bytes([0, 1, 2, 3]) * (w * h // 4))
        out += record(41, bytes([3]))
        out += record(42, bytes(16))
        out += record(43, bytes([0xF0]) * 16)
        out += record(44, bytes([64]))
    return out


def state_file(b, version=1):
    return b"BRIXOSAV" + struct.pack("<III", version, len(b), zlib.crc32(b) & 0xFFFFFFFF) + b


SEEDS = {
    "chip8.state": state_file(body(0, 0, 0x1204, stack=(0x204, 0x208))),
    "schip.state": state_file(body(3, 1, 0x1300)),
    "megachip.state": state_file(body(4, 1, 0x2000, samples=bytes(range(64)))),
    "xochip.state": state_file(body(5, 1, 0x10000)),
    "chip8-body.bin": body(0, 0, 0x1204),
    "damaged.state": state_file(body(0, 0, 0x1204))[:-40],
}

if __name__ == "__main__":
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
