#!/usr/bin/env bash
# Makes the Debian package from the build in build/ (or $BUILD_DIR, or the folder given) and
# checks it: its name and dependencies, lintian without errors, and an installation with dpkg
# into a throw-away root, where the installed brixo runs, then its removal. As root it is a
# plain `dpkg --root ... -i`; otherwise dpkg is told that it need not be root.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-${BUILD_DIR:-build}}
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
ARCH=$(dpkg --print-architecture)
work=$(mktemp -d "${TMPDIR:-/tmp}/brixo-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

status=0
fail() { echo "check-package: $*" >&2; status=1; }

(cd "$BUILD_DIR" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
deb="$work/out/brixo_${VERSION}_${ARCH}.deb"
[ -f "$deb" ] || { ls "$work/out" >&2; echo "check-package: no $deb" >&2; exit 1; }

depends=$(dpkg-deb --field "$deb" Depends)
echo "check-package: Depends: $depends"
for lib in libwxgtk3.2 libsdl2-2.0 libsdl2-mixer libftgl; do
  case "$depends" in *"$lib"*) ;; *) fail "no dependency on $lib" ;; esac
done

# The description: continuation lines start with a space, never with the ";" of a CMake list,
# and it names every machine Brixo runs.
description=$(dpkg-deb --field "$deb" Description)
if printf '%s\n' "$description" | grep -q '^ *;'; then fail "a description line starts with ';'"; fi
case "$description" in *XO-CHIP*) ;; *) fail "the description leaves out XO-CHIP" ;; esac

# lintian: errors fail the check, warnings are shown.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q '^E:' "$work/lintian.log"; then fail "lintian reports errors"; fi

root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg_opts=(--root="$root" --log="$work/dpkg.log" --force-depends)
if [ "$(id -u)" -ne 0 ]; then dpkg_opts+=(--force-not-root); fi
# The root holds no other package: the dependencies are those of the machine running the check.
dpkg "${dpkg_opts[@]}" -i "$deb" >"$work/dpkg-out.log" 2>&1 || { cat "$work/dpkg-out.log" >&2; fail "dpkg -i failed"; }
dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' brixo | grep -q "install ok installed" \
  || fail "the package is not installed in the throw-away root"
version=$("$root/usr/bin/brixo" --version) || fail "the installed brixo --version failed"
[ "$(printf '%s\n' "$version" | head -n1)" = "Brixo $VERSION" ] || fail "the installed brixo says: $version"
[ -s "$root/usr/share/applications/io.github.quellmarsh.Brixo.desktop" ] || fail "no desktop entry installed"

dpkg "${dpkg_opts[@]}" -r brixo >"$work/dpkg-out.log" 2>&1 || { cat "$work/dpkg-out.log" >&2; fail "dpkg -r failed"; }
[ ! -e "$root/usr/bin/brixo" ] || fail "brixo is still there after the removal"

[ $status -eq 0 ] && echo "check-package: passed"
exit $status
