#!/usr/bin/env bash
# Long run of the real program (not part of the tests): the built `brixo` at the "256x" speed
# step, first on a MegaChip program that plays digitised sound over and over, then on a
# CHIP-8 program that beeps, each for SOAK_SECONDS (default 600). Reports the resident memory
# over time (VmRSS of /proc/<pid>/status) and the achieved step rate.
#
# The program reads no command line or environment, so everything goes through its own
# ways in: the speed through its stored settings (a prepared configuration file), the ROMs
# through the real file dialog, and the step rate from the screen: both programs count loop
# passes during 60 ticks of the machine's 60 Hz timer (60 x 17 ms) and show the count as six
# hex digits, which the soak reads back from a picture of the window.
#
#   SOAK_SECONDS=180 bash bench/soak.sh        shorter run
#   BRIXO=build/app/brixo bash bench/soak.sh   another build (default build-rel/app/brixo)
# Goals: memory growth at most 5 % after the first minute, no crash, rate within 2 % of nominal.
set -euo pipefail
cd "$(dirname "$0")/.."
export SOAK_SECONDS=${SOAK_SECONDS:-600}
export BRIXO=${BRIXO:-build-rel/app/brixo}
[ -x "$BRIXO" ] || { echo "no $BRIXO: build it first (cmake --build build-rel --target brixo)"; exit 2; }
if [ -z "${DISPLAY:-}" ]; then exec bash scripts/with-xvfb.sh bash "$0" "$@"; fi

exec python3 - "$@" <<'PYEOF'
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.getcwd(), "tests", "e2e"))
import chip8asm  # noqa: E402
from brixo_e2e import Brixo, Failure, SILENCE  # noqa: E402

SECONDS = int(os.environ["SOAK_SECONDS"])
BINARY = os.path.abspath(os.environ["BRIXO"])
NOMINAL = 10240 * 44          # "256x": speed ratio 10240 times the base of 44 Hz
WINDOW = 60 * 0.017           # 60 timer ticks of 17 whole milliseconds
DIGIT_X = [4, 9, 14, 19, 24, 29]

# --- programs -------------------------------------------------------------------------------

def counter_body(show):
    """Counts loop passes in V2:V1:V0 during 60 timer ticks, started right after a tick, then
    calls `show` (which displays the count) and starts again."""
    return [
        "start:",
        0x6A01, 0xFA15,                     # wait for the next tick
        "sync:", 0xFA07, 0x3A00, ("JP", "sync"),
        0x6A3C, 0xFA15,                     # 60 ticks from now
        0x6000, 0x6100, 0x6200,
        "count:",
        0x7001, 0x3000, ("JP", "check"),
        0x7101, 0x3100, ("JP", "check"),
        0x7201,
        "check:",
        0xF707, 0x3700, ("JP", "count"),
        ("CALL", show),
        ("JP", "start"),
    ]


def nibbles():
    """Subroutine pieces: V6 = high nibble of V5, then low nibble (through VF)."""
    return {
        "high": [0x8650, 0x8666, 0x8666, 0x8666, 0x8666],
        "low": [0x8650, 0x6F0F, 0x86F2],
    }


def chip8_counter_rom():
    n = nibbles()
    items = [0x6B05, 0xFB18] + counter_body("show") + [
        "show:",
        0x6C05, 0xFC18,                     # a short beep for every count shown
        0x00E0, 0x6A04, 0x6B02,
        0x8520, ("CALL", "byte"), 0x8510, ("CALL", "byte"), 0x8500, ("CALL", "byte"),
        0x00EE,
        "byte:",
    ] + n["high"] + [0xF629, 0xDAB5, 0x7A05] + n["low"] + [0xF629, 0xDAB5, 0x7A05, 0x00EE]
    return chip8asm.assemble(items)


def mega_counter_rom():
    """MegaChip: plays a one-second digitised sound again after every count (stopping the
    previous one first), draws blended sprites, and shows the count with 4x5 digit sprites of
    palette colour 1."""
    digits = b"".join(bytes(1 if row & (0x80 >> b) else 0 for row in chip8asm.FONT[d] for b in range(4))
                      for d in range(16))
    samples = bytes((i * 5) & 0xFF for i in range(8000))
    sound = struct.pack(">H", 8000) + struct.pack(">I", len(samples))[1:] + bytes(5) + samples
    n = nibbles()
    items = [
        0x0011,                              # MegaChip, 256x192
    ] + counter_body("show") + [
        "show:",
        0x0700,                              # stop the sound playing
        # 01NN W: I = NN * 65536 + W; all data lies below 0x10000, so NN = 0
        0x0100, ("W", "palette"),
        0x0202,                              # two colours: 1 white, 2 translucent red
        0x0310, 0x0410, 0x0100, ("W", "block"),
        0x0802, 0x6D10, 0x6E20, 0xDDE0, 0x6D18, 0xDDE0, 0x0800,
        0x0304, 0x0405, 0x6A04, 0x6B02,
        0x8520, ("CALL", "byte"), 0x8510, ("CALL", "byte"), 0x8500, ("CALL", "byte"),
        0x00E0,                              # present the frame
        0x0100, ("W", "sound"), 0x0601,      # play the sound once
        0x00EE,
        "byte:",
    ] + n["high"] + [("CALL", "digit")] + n["low"] + [("CALL", "digit"), 0x00EE,
        "digit:",                            # draws digit V6 at (VA, VB), VA += 5
        0x0100, ("W", "digits"), 0x6914,
        "add:", 0x3600, ("JP", "add2"), 0xDAB0, 0x7A05, 0x00EE,
        "add2:", 0xF91E, 0x76FF, ("JP", "add"),
        "palette:", bytes([0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0xFF, 0x00, 0x00]),
        "block:", bytes([2] * 256),
        "digits:", digits,
        "sound:", sound,
    ]
    return chip8asm.assemble(items)


# --- reading the count back ----------------------------------------------------------------

def read_count(img, mw, mh):
    lit = img.lit_map(mw, mh)
    value = 0
    for x in DIGIT_X:
        rows = ["".join(lit[2 + r][x:x + 4]) for r in range(5)]
        for d in range(16):
            if rows == chip8asm.glyph_rows(d):
                break
        else:
            return None
        value = value * 16 + d
    return value


def steps_of(passes):
    return 6 * passes + 2 * (passes // 256)


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def prepare_store(b):
    os.makedirs(os.path.dirname(b.config_file), exist_ok=True)
    keys = ["KP_0", "KP_7", "KP_8", "KP_9", "KP_4", "KP_5", "KP_6", "KP_1", "KP_2", "KP_3",
            "KP_MULTIPLY", "KP_ENTER", "KP_DECIMAL", "KP_ADD", "KP_SUBTRACT", "KP_DIVIDE"]
    with open(b.config_file, "w") as f:
        f.write("FirstInit=1\nLastFolder=%s\nFullScreen=0\nSpeedAuto=0\nDisplayHUD=0\nFiltered=0\n"
                "SyncClock=1\nColorTheme=0\nInverseColor=0\nSound=1\nUseSleep=1\n[Keys/General]\n" % b.dir)
        f.write("".join("%d=%s\n" % (n, k) for n, k in enumerate(keys)))
        f.write("[FrequencyRatio]\nChip-8=9\nHiRes\\ Chip-8=9\nSChip-8=9\nMChip-8=9\n")


def soak(name, rom, mw, mh):
    b = Brixo(BINARY, "soak-" + name, keep=True)
    prepare_store(b)
    b.start()
    path = b.write_file(name + ".rom", rom)
    b.open_rom(path)
    b.wait_title("Brixo - %s.rom" % name)
    pid = b.proc.pid
    t0 = time.time()
    samples, rates, audio = [], [], []
    next_sample = 0
    while time.time() - t0 < SECONDS:
        if b.proc.poll() is not None:
            raise Failure("%s: brixo ended (status %s) after %.0f s" % (name, b.proc.returncode, time.time() - t0))
        now = time.time() - t0
        if now >= next_sample:
            samples.append((now, rss_kb(pid)))
            for _ in range(5):
                count = read_count(b.shot(), mw, mh)
                if count is not None:
                    rates.append(steps_of(count) / WINDOW)
                    break
                time.sleep(0.05)
            start = b.audio_size()
            time.sleep(0.5)
            data = b.audio_bytes(start)
            audio.append(sum(1 for x in data if x != SILENCE) / max(1, len(data)))
            next_sample += 10
        time.sleep(0.2)
    code = b.quit_with_escape(timeout=60)
    report(name, samples, rates, audio, code)
    b.cleanup(code == 0)
    return code == 0


def report(name, samples, rates, audio, code):
    print("\n== %s: %d s at 256x (nominal %d steps/s), exit status %d" % (name, SECONDS, NOMINAL, code))
    print("   time(s)  VmRSS(kB)")
    for t, kb in samples:
        print("   %7.0f  %9d" % (t, kb))
    settled = [kb for t, kb in samples if t >= 60] or [kb for _, kb in samples]
    growth = 100.0 * (settled[-1] - settled[0]) / settled[0]
    print("   memory: %d kB after the first minute, %d kB at the end (%+.1f %%), peak %d kB"
          % (settled[0], settled[-1], growth, max(kb for _, kb in samples)))
    if rates:
        mean = sum(rates) / len(rates)
        print("   step rate: mean %.0f steps/s (%.1f %% of nominal), min %.0f, max %.0f, %d readings"
              % (mean, 100.0 * mean / NOMINAL, min(rates), max(rates), len(rates)))
    else:
        print("   step rate: no count could be read from the screen")
    print("   sound: %.0f %% of the samples written were not silence" % (100.0 * sum(audio) / max(1, len(audio))))


ok = soak("megachip", mega_counter_rom(), 256, 192)
ok = soak("chip8", chip8_counter_rom(), 64, 32) and ok
sys.exit(0 if ok else 1)
PYEOF
