#!/usr/bin/env python3
"""Writes what Octo's command-line assembler makes of the sources the tests compare against:
archive/expected/ from archive/src/, and cases/ beside each cases/NAME.8o.

For each NAME.8o: NAME.ch8 with the assembled program, or NAME.error with the assembler's
message when it refuses the source. Install the assembler outside the repository, e.g.
    npm install --prefix /tmp/octo octo-assembler
and run
    OCTO=/tmp/octo/node_modules/.bin/octo python3 tests/asm/make_expected.py
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def assemble(octo, source, out_dir):
    name = os.path.splitext(os.path.basename(source))[0]
    for old in glob.glob(os.path.join(out_dir, name + ".ch8")) + glob.glob(os.path.join(out_dir, name + ".error")):
        os.remove(old)
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.ch8")
        run = subprocess.run([octo, source, out], capture_output=True, text=True)
        if run.returncode == 0 and os.path.exists(out):
            shutil.copy(out, os.path.join(out_dir, name + ".ch8"))
        else:
            with open(os.path.join(out_dir, name + ".error"), "w") as f:
                f.write((run.stdout + run.stderr).strip().splitlines()[0] + "\n")
            print(f"{name}: refused by the assembler")


def main():
    octo = os.environ.get("OCTO") or shutil.which("octo")
    if not octo:
        sys.exit("octo not found: set OCTO or put the octo-assembler's `octo` on PATH")
    out_dir = os.path.join(HERE, "archive", "expected")
    os.makedirs(out_dir, exist_ok=True)
    for old in glob.glob(os.path.join(out_dir, "*")):
        os.remove(old)
    for source in sorted(glob.glob(os.path.join(HERE, "archive", "src", "*.8o"))):
        assemble(octo, source, out_dir)
    cases = os.path.join(HERE, "cases")
    for source in sorted(glob.glob(os.path.join(cases, "*.8o"))):
        assemble(octo, source, cases)


if __name__ == "__main__":
    main()
