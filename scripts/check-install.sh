#!/usr/bin/env bash
# Installs the build in build/ (or $BUILD_DIR, or the folder given) into a temporary prefix and
# checks what lands there: every file the desktop needs, the desktop entry, the metainfo and the
# MIME package pass their validators, and the installed brixo runs.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-${BUILD_DIR:-build}}
APP_ID=io.github.quellmarsh.Brixo
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
stage=$(mktemp -d "${TMPDIR:-/tmp}/brixo-install-XXXXXX")
trap 'rm -rf "$stage"' EXIT
prefix=/opt/brixo-check
DESTDIR="$stage" cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null
root="$stage$prefix"

status=0
fail() { echo "check-install: $*" >&2; status=1; }

for f in bin/brixo bin/brixo-run share/applications/$APP_ID.desktop share/metainfo/$APP_ID.metainfo.xml \
         share/mime/packages/$APP_ID.xml share/man/man1/brixo.1.gz share/man/man1/brixo-run.1.gz; do
  [ -s "$root/$f" ] || fail "missing $f"
done
for size in 16 32 48 64 128 256; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
  if [ ! -s "$icon" ]; then fail "missing the ${size}px icon"; continue; fi
  # The PNG header's width and height.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}px icon is $dims"
done

desktop-file-validate "$root/share/applications/$APP_ID.desktop" || fail "desktop-file-validate refused the entry"
grep -qx 'MimeType=application/x-chip8-rom;' "$root/share/applications/$APP_ID.desktop" || fail "no MimeType"
grep -qx 'Categories=Game;Emulator;' "$root/share/applications/$APP_ID.desktop" || fail "wrong Categories"
# Every text that describes the program names every machine it runs.
for f in "share/applications/$APP_ID.desktop" "share/metainfo/$APP_ID.metainfo.xml"; do
  grep -q 'XO-CHIP' "$root/$f" || fail "$f leaves out XO-CHIP"
done
grep -q '^Keywords=.*xochip' "$root/share/applications/$APP_ID.desktop" || fail "the Keywords leave out xochip"
zcat -f "$root"/share/man/man1/brixo.1* | sed -n '/^\.SH NAME/{n;p}' | grep -q 'XO-CHIP' || fail "the man page's NAME leaves out XO-CHIP"
appstreamcli validate --no-net "$root/share/metainfo/$APP_ID.metainfo.xml" || fail "appstreamcli refused the metainfo"
xmllint --noout "$root/share/mime/packages/$APP_ID.xml" || fail "xmllint refused the MIME package"
for ext in ch8 sc8 mc8 xo8; do
  grep -q "pattern=\"\*\.$ext\"" "$root/share/mime/packages/$APP_ID.xml" || fail "no glob for .$ext"
done
for page in brixo brixo-run; do
  gzip -t "$root/share/man/man1/$page.1.gz" || fail "the man page of $page is not gzip"
done

version=$("$root/bin/brixo" --version) || fail "the installed brixo --version failed"
[ "$(printf '%s\n' "$version" | head -n1)" = "Brixo $VERSION" ] || fail "the installed brixo says: $version"
"$root/bin/brixo-run" --help >/dev/null || fail "the installed brixo-run --help failed"
for f in bin/brixo-asm share/man/man1/brixo-asm.1.gz; do
  [ -s "$root/$f" ] || fail "missing $f"
done
printf ': main\n\tclear\n' > "$stage/check.8o"
"$root/bin/brixo-asm" "$stage/check.8o" -o "$stage/check.ch8" && [ "$(od -An -tx1 "$stage/check.ch8" | tr -d ' \n')" = 00e0 ] \
  || fail "the installed brixo-asm did not assemble a source"

[ $status -eq 0 ] && echo "check-install: passed"
exit $status
