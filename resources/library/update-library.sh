#!/usr/bin/env bash
# Replaces the bundled archive files with those of a commit of the public repository.
#   resources/library/update-library.sh COMMIT
# Then update the commit named in README.md and LICENSE.md and run the tests.
set -euo pipefail
if [ $# -ne 1 ] || ! [[ $1 =~ ^[0-9a-f]{7,40}$ ]]; then
  echo "usage: $0 COMMIT (a commit id of github.com/JohnEarnest/chip8Archive)" >&2
  exit 2
fi
commit=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
curl --fail --silent --show-error --location -o "$tmp/archive.tar.gz" \
  "https://github.com/JohnEarnest/chip8Archive/archive/$commit.tar.gz"
tar -xzf "$tmp/archive.tar.gz" -C "$tmp"
src=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n1)
for f in programs.json authors.json; do
  python3 -m json.tool "$src/$f" >/dev/null # refuse a damaged download
done
# Every program named by the registry has its ROM.
python3 - "$src" <<'PY'
import json, os, sys
src = sys.argv[1]
programs = json.load(open(os.path.join(src, "programs.json")))
missing = [k for k in programs if not os.path.isfile(os.path.join(src, "roms", k + ".ch8"))]
if missing:
    sys.exit("no ROM for: " + ", ".join(missing))
PY
cp "$src/programs.json" "$src/authors.json" "$here/"
rm -f "$here"/roms/*.ch8
cp "$src"/roms/*.ch8 "$here/roms/"
python3 - "$src/Readme.md" "$here/LICENSE.md" "$commit" <<'PY'
import sys
text = open(sys.argv[1]).read()
start = text.index("Licensing\n---------")
section = text[start:text.index("Contributing\n------------")].rstrip()
open(sys.argv[2], "w").write("# Licence of the bundled Chip8 Community Archive\n\nFrom the archive's `Readme.md`, "
                             "section \"Licensing\" (commit %s):\n\n%s\n" % (sys.argv[3], section))
PY
echo "archive files of $commit are in $here; name the commit in README.md"
