#!/usr/bin/env python3
"""A machine without a sound device, and a run that is muted from the start.

With SDL's audio driver set to one that does not exist, brixo opens its window, says
"No sound device" once on its output, says it again when CTRL+M switches the sound on and the
device still fails, ends with status 0 and leaves the stored sound setting as the user had it.
--mute never opens a device: on the disk driver no audio file appears while a beeping program
runs, until CTRL+M switches the sound on."""
import os
import sys

import chip8asm
from brixo_e2e import SILENCE, Brixo, check, main, wait_until

MISSING = "no-such-driver"
NO_DEVICE = "No sound device"


class Run(Brixo):
    """A session whose environment has `overrides` on top of the usual one."""

    def __init__(self, binary, name, **overrides):
        super().__init__(binary, name)
        self.overrides = overrides

    def env(self):
        e = super().env()
        e.update(self.overrides)
        return e

    def beeping(self):
        """Opens the beeping program and waits until it shows its block (its sound timer runs)."""
        self.open_rom(self.write_file("beep.ch8", chip8asm.beep_rom()))
        self.wait_title("Brixo - beep.ch8")
        self.wait_picture(lambda i: 0 < i.non_black() <= 4000, what="the beeping program's block")

    def reports(self):
        return self.stdout_text().count(NO_DEVICE)


def in_run(binary, name, driver, args, body):
    b = Run(binary, name, SDL_AUDIODRIVER=driver)
    ok = False
    try:
        b.start(*args)
        body(b)
        ok = True
    finally:
        b.cleanup(ok)


def muted_without_device(b):
    b.beeping()
    check(b.reports() == 0, "--mute tried the device: %r" % b.stdout_text())
    check(b.quit_with_escape() == 0, "brixo --mute without a device did not end with status 0")


def without_device(b):
    wait_until(lambda: b.reports() == 1, 10, what="the no-device message on the output")
    b.beeping()
    b.key("ctrl+m")  # the sound on again: the device is tried again
    wait_until(lambda: b.reports() == 2, 10, what="the no-device message after CTRL+M")
    check(b.quit_with_escape() == 0, "brixo without a device did not end with status 0")
    check(b.read_config()[""].get("Sound") == "1", "the stored sound setting changed to %r"
          % b.read_config()[""].get("Sound"))


def muted_with_device(b):
    b.beeping()
    check(not os.path.exists(b.audio_file), "--mute opened the sound device")
    b.key("ctrl+m")
    wait_until(lambda: any(x != SILENCE for x in b.audio_bytes()), 10, what="the beep once the sound is on")
    check(b.quit_with_escape() == 0, "brixo --mute did not end with status 0")


def scenario(binary):
    in_run(binary, "mute-no-device", MISSING, ["--mute"], muted_without_device)
    in_run(binary, "no-device", MISSING, [], without_device)
    in_run(binary, "mute-disk", "disk", ["--mute"], muted_with_device)


if __name__ == "__main__":
    sys.exit(main(scenario))
