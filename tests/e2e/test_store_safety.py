#!/usr/bin/env python3
"""The settings file is never lost or overwritten by another copy:
- a kill at the rename of a save (strace injects SIGKILL) leaves the old file whole; the
  next start removes the temporary file left behind and keeps the user's settings;
- the backup of a damaged file keeps the user's original bytes when a later start repairs
  another damage;
- a change is written soon after it is made, while the program runs;
- two copies on one file: each writes only what it changed (A mutes and quits, B quits
  later: the sound stays off);
- a settings folder that cannot be written is named with the reason, once."""
import os
import re
import subprocess
import sys
import time

import chip8asm
from brixo_e2e import ERROR_BOXES, Brixo, check, main, session, wait_until

KEYS = ["KP_0", "KP_7", "KP_8", "KP_9", "KP_4", "KP_5", "KP_6", "KP_1", "KP_2", "KP_3",
        "KP_MULTIPLY", "KP_ENTER", "KP_DECIMAL", "KP_ADD", "KP_SUBTRACT", "KP_DIVIDE"]
STORE = ("FirstInit=1\nLastFolder=/srv/roms\nColorTheme=2\nSound=1\nSpeedAuto=1\nUseSleep=1\n[Keys/General]\n" +
         "".join("%d=%s\n" % (n, k) for n, k in enumerate(KEYS)))
TEMPORARY = re.compile(r"^Brixo[A-Za-z0-9]{6}$")


def write_store(b, text):
    os.makedirs(os.path.dirname(b.config_file), exist_ok=True)
    with open(b.config_file, "w") as f:
        f.write(text)


def temporaries(b):
    return [n for n in os.listdir(os.path.dirname(b.config_file)) if TEMPORARY.match(n)]


def kill_at_rename(binary):
    with session(binary, "store-kill", start=False, prepare=lambda b: write_store(b, STORE)) as b:
        rom = b.write_file("fill.ch8", chip8asm.filled_rom())
        # Opening the ROM stores its key profile: the save is killed at its rename.
        p = subprocess.run(["strace", "-f", "-o", os.devnull, "-e",
                            "inject=rename,renameat,renameat2:signal=SIGKILL:when=1", binary, rom],
                           env=b.env(), cwd=b.dir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=60)
        check(p.returncode != 0, "brixo was not killed (status %d)" % p.returncode)
        check(os.path.isfile(b.config_file), "the kill at the rename left no settings file")
        with open(b.config_file) as f:
            check(f.read() == STORE, "the settings file changed under the killed save")
        check(temporaries(b), "no save was under way at the kill")
        b.start()
        check(not temporaries(b), "the temporary file is still there: %s" % temporaries(b))
        check(b.quit_with_escape() == 0, "no normal end after the kill")
        cfg = b.read_config()
        check(cfg[""].get("ColorTheme") == "2" and cfg[""].get("LastFolder") == "/srv/roms",
              "the settings were lost: %s" % cfg[""])


def damaged_backup_once(binary):
    first = STORE + "=first damage\n"
    with session(binary, "store-backup", start=False, prepare=lambda b: write_store(b, first)) as b:
        for damage in ("=first damage\n", "=second damage\n"):
            write_store(b, STORE + damage)
            b.start()
            check(b.quit_with_escape() == 0, "no normal end with %r" % damage)
            with open(b.config_file + ".damaged") as f:
                check(f.read() == first, "the backup no longer holds the first damaged file")


def two_copies(binary):
    with session(binary, "store-copy-a", start=False, prepare=lambda b: write_store(b, STORE)) as a:
        b = Brixo(binary, "store-copy-b")
        b.config_home = a.config_home
        try:
            a.start()
            b.start()
            a.focus()
            a.key("ctrl+m")
            # Written while the program runs, soon after the change.
            wait_until(lambda: a.read_config()[""].get("Sound") == "0", 10, what="the muted sound in the file")
            check(a.quit_with_escape() == 0, "copy A did not end normally")
            check(b.quit_with_escape() == 0, "copy B did not end normally")
            cfg = a.read_config()
            check(cfg[""].get("Sound") == "0", "copy B wrote the sound back on")
            check(cfg[""].get("ColorTheme") == "2", "the theme was lost")
        finally:
            b.cleanup(True)


def unwritable_folder(binary):
    def prepare(b):
        if os.geteuid() == 0:
            # Root writes into read-only folders: a file where the folder should be stops it.
            with open(os.path.dirname(b.config_file), "w") as f:
                f.write("")
        else:
            write_store(b, STORE)
            os.chmod(os.path.dirname(b.config_file), 0o555)

    with session(binary, "store-readonly", start=False, prepare=prepare) as b:
        b.start(answer=ERROR_BOXES)
        b.focus()
        b.key("ctrl+m")
        check(b.quit_with_escape(timeout=30, answer=ERROR_BOXES) == 0, "no normal end")
        out = b.stdout_text()
        lines = [l for l in out.splitlines() if b.config_file in l]
        check(len(lines) == 1, "the unwritable file is not named once: %r" % out[-2000:])
        check(re.search(r"(Not a directory|Permission denied)", lines[0]), "no reason given: %r" % lines[0])
        check("can't write user configuration file" not in out, "the toolkit's message was shown")
        if os.geteuid() != 0:
            os.chmod(os.path.dirname(b.config_file), 0o755)


def scenario(binary):
    kill_at_rename(binary)
    damaged_backup_once(binary)
    two_copies(binary)
    unwritable_folder(binary)


if __name__ == "__main__":
    sys.exit(main(scenario))
