#!/usr/bin/env python3
"""A CHIP-8 program's beep reaches the audio output (SDL's disk driver writes it to a file:
unsigned 8-bit, silence 0x80); CTRL+M makes the output silent while it goes on, and CTRL+M
again brings the beep back."""
import sys
import time

import chip8asm
from brixo_e2e import SILENCE, check, main, session


def sound_between(b, seconds):
    """The audio written during the next `seconds`."""
    start = b.audio_size()
    time.sleep(seconds)
    data = b.audio_bytes(start)
    return data, sum(1 for x in data if x != SILENCE)


def scenario(binary):
    with session(binary, "sound-mute") as b:
        rom = b.write_file("beep.ch8", chip8asm.beep_rom())
        b.open_rom(rom)
        b.wait_title("Brixo - beep.ch8")
        time.sleep(0.5)
        data, loud = sound_between(b, 1.5)
        check(len(data) > 4000, "the audio output does not advance (%d bytes in 1.5 s)" % len(data))
        check(loud > len(data) // 10, "no beep in the audio output (%d of %d bytes not silent)" % (loud, len(data)))

        b.key("ctrl+m")
        time.sleep(0.5)
        data, loud = sound_between(b, 1.5)
        check(len(data) > 4000, "the audio output stopped while muted (%d bytes)" % len(data))
        check(loud == 0, "muted, yet %d of %d bytes are not silent" % (loud, len(data)))

        b.key("ctrl+m")
        time.sleep(0.5)
        data, loud = sound_between(b, 1.5)
        check(loud > len(data) // 10, "the beep did not come back after unmuting")
        cfg_sound = b.read_config()[""].get("Sound")
        check(b.quit_with_escape() == 0, "brixo ended with a non-zero status")
        check(b.read_config()[""].get("Sound") == "1", "sound stored as %r after unmuting" % cfg_sound)


if __name__ == "__main__":
    sys.exit(main(scenario))
