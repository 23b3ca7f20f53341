#!/usr/bin/env bash
# What F9's GIF recording costs the real window (not part of the tests): the built `brixo` runs a
# CHIP-8 program whose picture changes on every 60 Hz frame, and the CPU time of the process
# (user + system, /proc/<pid>/stat) is taken over GIF_SECONDS (default 10) without recording and
# over as long with F9 recording, ROUNDS times (default 3) in turn. Reports the cores each took
# and the recording's extra cost, the median of the rounds; the GIF is checked to be a whole file.
#
#   bash bench/gif-window-cost.sh                 the build in build/
#   BRIXO=build-rel/app/brixo bash bench/gif-window-cost.sh
# Goal: recording a 60 Hz game costs at most 0.1 core (the script ends with status 1 above it).
set -euo pipefail
cd "$(dirname "$0")/.."
export GIF_SECONDS=${GIF_SECONDS:-10}
export ROUNDS=${ROUNDS:-3}
export BRIXO=${BRIXO:-build/app/brixo}
[ -x "$BRIXO" ] || { echo "no $BRIXO: build it first (cmake --build build --target brixo)"; exit 2; }
if [ -z "${DISPLAY:-}" ]; then exec bash scripts/with-xvfb.sh bash "$0" "$@"; fi

exec python3 - "$@" <<'PYEOF'
import glob
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.getcwd(), "tests", "e2e"))
import chip8asm  # noqa: E402
from brixo_e2e import Brixo, wait_until  # noqa: E402

SECONDS = float(os.environ["GIF_SECONDS"])
ROUNDS = int(os.environ["ROUNDS"])
BINARY = os.path.abspath(os.environ["BRIXO"])
GOAL = 0.1
TICK = os.sysconf("SC_CLK_TCK")

# An 8x15 block moving one column on every tick of the 60 Hz timer.
MOVING = chip8asm.assemble([
    0x6000, 0x6108, ("LDI", "block"), 0xD01F,
    "loop:",
    0x6201, 0xF215,
    "wait:", 0xF207, 0x3200, ("JP", "wait"),
    0xD01F, 0x7001, 0xD01F,
    ("JP", "loop"),
    "block:", bytes([0xFF] * 15),
])


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def cores_over(pid, seconds):
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)


b = Brixo(BINARY, "gif-cost")
try:
    rom = b.write_file("moving.ch8", MOVING)
    b.start(rom, title=r"^(Brixo - moving\.ch8|Mega/Super/HiRes/Chip-8 Emulator)$")
    b.wait_title("Brixo - moving.ch8")
    b.focus()
    time.sleep(2)  # past the start-up
    pictures = os.path.join(b.home, "Pictures", "Brixo")
    plain, recording = [], []
    for r in range(ROUNDS):
        plain.append(cores_over(b.proc.pid, SECONDS))
        b.focus()
        b.key("F9")
        recording.append(cores_over(b.proc.pid, SECONDS))
        b.focus()
        b.key("F9")
        wait_until(lambda: len(glob.glob(os.path.join(pictures, "*.gif"))) == r + 1, 10, what="GIF %d" % (r + 1))
        print("round %d: %.3f cores without recording, %.3f recording" % (r + 1, plain[-1], recording[-1]))
    for gif in sorted(glob.glob(os.path.join(pictures, "*.gif"))):
        frames = subprocess.run(["identify", gif], stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout.count(b"\n")
        print("%s: %d pictures, %d bytes" % (os.path.basename(gif), frames, os.path.getsize(gif)))
        if frames == 0:
            print("the GIF does not decode")
            sys.exit(1)
    extra = statistics.median(rec - p for rec, p in zip(recording, plain))
    print("recording costs %.3f cores (goal at most %.1f)" % (extra, GOAL))
    sys.exit(0 if extra <= GOAL else 1)
finally:
    b.cleanup(True)
PYEOF
