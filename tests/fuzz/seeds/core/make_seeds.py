#!/usr/bin/env python3
"""Writes the seed inputs of the core fuzz target (brixo-fuzz-core) into this folder.

Each seed is the fuzz target's header (step budget, options, key/colour schedule) followed by
a small program of our own, one per machine type, together reaching every instruction group:
type switches, sprites of every size, the MegaChip palette and blend modes, screen alpha,
digitised sound, the beep, scrolls, keys, subroutines, memory faults and unknown opcodes.

Run it again after changing a program: python3 make_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def words(*ws):
    return b"".join(struct.pack(">H", w) for w in ws)


def header(steps_byte=250, options=0, events=()):
    """events: (step_index 0..63, key, pressed, colour_change)"""
    out = bytes([steps_byte, options, len(events)])
    for step, key, pressed, colour in events:
        out += bytes([step & 0x3F, (key & 0xF) | (0x10 if pressed else 0) | (0x20 if colour else 0)])
    return out


# Classic CHIP-8: arithmetic, skips, timers, BCD, memory, keys, subroutines, font, scrolls.
chip8 = words(
    0x6A05, 0x6B03, 0x8AB0, 0x8AB1, 0x8AB2, 0x8AB3, 0x8AB4, 0x8AB5, 0x8AB6, 0x8AB7, 0x8ABE,
    0x6FF0, 0x8FF4, 0x8AF5, 0x8AB9,              # flag as operand, unknown calc opcode
    0x3A00, 0x4A00, 0x5AB0, 0x9AB0,              # skips
    0xC0FF, 0xC10F, 0x7001,                      # random, add
    0x6C0A, 0xFC15, 0xFC18, 0xFD07,              # delay and sound timers
    0xA300, 0xFA33, 0xF555, 0xF565, 0xF775, 0xFF85, 0xFA1E, 0xF01E,
    0x6E07, 0xFE29, 0xD125, 0xD125, 0xFE30, 0xD12A,  # small and large font
    0x00C3, 0x00B1, 0x00FB, 0x00FC, 0x00FD,      # scrolls and the exit request
    0x2260,                                      # call 0x260
    0xE19E, 0xE1A1, 0xE1FF, 0xF10A,              # keys, unknown key opcode, wait for a key
    0xF1FF, 0x0123, 0xB200,                      # unknown F opcode, unknown super opcode, jump V0
)
chip8 = chip8.ljust(0x60, b"\x00") + words(0x6201, 0x00EE)  # subroutine at 0x260
chip8_seed = header(250, 0x0A, [(1, 7, True, False), (2, 0, False, True), (6, 7, False, False)]) + chip8

# HiRes CHIP-8: the 1260 switch at 0x200, drawing on 64x64, the 0230 clear.
hires = words(0x1260).ljust(0xC0, b"\x00") + words(
    0x6020, 0x6138, 0xA2D0, 0xD018, 0x0230, 0xD01F, 0x00C2, 0x00FB, 0x12C0) + bytes(range(0x10, 0x30))
hires_seed = header(120, 0x02) + hires

# SCHIP: extended mode, 16x16 sprites, scrolls in both resolutions, back to low resolution.
schip = words(
    0x00FF, 0x6010, 0x6108, 0xA240, 0xD010, 0x00C4, 0x00B2, 0x00FB, 0x00FC,
    0x6E03, 0xFE30, 0xD01A, 0x00FE, 0xD010, 0x00FF, 0x8010, 0x7004, 0x1206,
).ljust(0x40, b"\x00") + bytes([0xFF, 0x81] * 16)
schip_seed = header(200, 0xC5, [(3, 0, False, True)]) + schip

# MegaChip: palette, sprite sizes, every blend mode, collision colour, screen alpha,
# digitised sound start and stop, scrolls, frame present, unknown MEGA opcode.
mega_code = words(
    0x0011,
    0x0100, 0x0300,                # I = 0x000300: palette block
    0x0203,                        # four colours
    0x0304, 0x0403,                # sprite 4x3
    0x0100, 0x0320,                # I = sprite data
    0x6010, 0x6110,
    0x0800, 0xD010, 0x0801, 0xD010, 0x0802, 0xD010, 0x0803, 0xD010,
    0x0804, 0xD010, 0x0805, 0xD010, 0x0806, 0xD010,
    0x0902, 0x60FE, 0x61BE, 0xD010,  # collision index, sprite falling off the screen
    0x0380, 0x0440, 0x0100, 0x0320, 0xD010,   # a large sprite reading past the data
    0x0300, 0x0400, 0x0100, 0x0320, 0xD010,   # 256x256
    0x0580, 0x00E0,
    0x0100, 0x0340, 0x0603,        # play the sound block three times
    0x00C2, 0x00BF, 0x00FB, 0x00FC, 0x00E0,
    0x0700, 0x0AE0, 0x00FF, 0x0010, 0x00FE, 0x0011,
    0x0100, 0x0340, 0x0600, 0x07AB,
    0x120C,
)
palette = bytes([0xFF, 0xFF, 0x00, 0x00, 0x80, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00])
sprite = bytes([1, 2, 3, 4, 0, 1, 2, 3, 4, 4, 0, 1])
sound = struct.pack(">H", 8000) + bytes([0x00, 0x00, 0x20]) + bytes(5) + bytes((i * 8) & 0xFF for i in range(32))
mega = bytearray(mega_code.ljust(0x100, b"\x00"))
mega += palette.ljust(0x20, b"\x00") + sprite.ljust(0x20, b"\x00") + sound
mega_seed = header(255, 0x04, [(4, 0, False, True)]) + bytes(mega)

# Faults: nested calls past the stack bound, reads and writes outside memory, PC off the end.
faults = words(0x6001, 0xAFFF, 0xF01E, 0xFF65, 0xFF55, 0x8004, 0x3000, 0x2212, 0x1212, 0x2212)
faults_seed = header(255, 0x00) + faults

# An empty image and the built-in keypad test program with keys held.
empty_seed = header(10, 0x00)
keypad_seed = header(150, 0x20, [(0, 5, True, False), (10, 5, False, False), (20, 0xC, True, False)])

# A reset half-way through a MegaChip sound request.
reset_seed = header(40, 0x10) + words(0x0011, 0x0100, 0x0210, 0x0601, 0x1208).ljust(0x10, b"\x00") + sound

# A counted loop with nothing left to come from outside: its backward jump is no jump to itself,
# so the run goes on through all 16 rounds to the sprite and stops at the jump to itself after it.
loop_seed = header(20, 0x00) + words(0x6000, 0x7001, 0x3010, 0x1202, 0x6E07, 0xFE29, 0xD015, 0x120E)

SEEDS = {
    "chip8.bin": chip8_seed,
    "hires.bin": hires_seed,
    "schip.bin": schip_seed,
    "megachip.bin": mega_seed,
    "faults.bin": faults_seed,
    "empty.bin": empty_seed,
    "keypad.bin": keypad_seed,
    "reset-during-sound.bin": reset_seed,
    "loop.bin": loop_seed,
}

if __name__ == "__main__":
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    print("wrote %d seeds to %s" % (len(SEEDS), HERE))
