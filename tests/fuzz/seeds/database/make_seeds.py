#!/usr/bin/env python3
"""Writes the seed inputs of the database fuzz target (brixo-fuzz-database) into this folder:
small databases in the two-part form (programs.json, a NUL byte, sha1-hashes.json) with the
fields Brixo reads, one with several platforms and overrides, a damaged one, and a slice of the
vendored programs.json alone. Run it again after changing them: python3 make_seeds.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATABASE = os.path.join(HERE, "..", "..", "..", "..", "resources", "database")
A = "0123456789abcdef0123456789abcdef01234567"
B = "31fc1c53cc610a9f4b9c5705c5a0f33fc028d123"


def two_part(programs, hashes):
    return json.dumps(programs).encode() + b"\0" + json.dumps(hashes).encode()


SEEDS = {
    "single.bin": two_part(
        [{"title": "Alpha", "authors": ["Ann"], "roms": {A: {"platforms": ["superchip"], "tickrate": 30,
                                                             "keys": {"up": 5, "a": 6}}}}], {A: 0}),
    "overrides.bin": two_part(
        [{"title": "Beta", "roms": {
            A: {"platforms": ["xochip", "chip48"], "tickrate": None},
            B: {"platforms": [], "quirkyPlatforms": {"superchip": {"shift": False, "memoryLeaveIUnchanged": False}}}}}],
        {A: 0, B: 0}),
    "damaged.bin": b'[{"title": "T", "roms": {"' + A.encode() + b'": {"platforms": [1]}}}]\0{"' + A.encode() + b'": 0}',
}


def main():
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    with open(os.path.join(DATABASE, "programs.json"), encoding="utf-8") as f:
        programs = json.load(f)
    # The first programs, with the hashes left to the embedded file: their indices stay valid
    # only for the ones that come first, so most lookups fail the index check or find them.
    with open(os.path.join(HERE, "vendored-slice.json"), "wb") as f:
        f.write(json.dumps(programs[:40]).encode())


if __name__ == "__main__":
    main()
