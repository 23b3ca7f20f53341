#!/usr/bin/env bash
# Replaces the vendored database files with those of a commit of the public repository.
#   resources/database/update-database.sh COMMIT
# Then update the commit named in resources/database/README.md and run the tests.
set -euo pipefail
if [ $# -ne 1 ] || ! [[ $1 =~ ^[0-9a-f]{7,40}$ ]]; then
  echo "usage: $0 COMMIT (a commit id of github.com/chip-8/chip-8-database)" >&2
  exit 2
fi
commit=$1
here=$(cd "$(dirname "$0")" && pwd)
base="https://raw.githubusercontent.com/chip-8/chip-8-database/$commit"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for f in database/programs.json database/sha1-hashes.json database/platforms.json database/quirks.json LICENSE.md; do
  curl --fail --silent --show-error --location -o "$tmp/$(basename "$f")" "$base/$f"
done
for f in programs.json sha1-hashes.json platforms.json quirks.json; do
  python3 -m json.tool "$tmp/$f" >/dev/null # refuse a damaged download
  cp "$tmp/$f" "$here/$f"
done
python3 "$here/trim-database.py" "$here/programs.json" "$here/platforms.json" "$here/quirks.json"
cp "$tmp/LICENSE.md" "$here/LICENSE.md"
echo "database files of $commit are in $here; name the commit in README.md"
