#!/usr/bin/env bash
# Runs a command with a private Xvfb server (software OpenGL through Mesa) as its DISPLAY.
# The server picks a free display number itself (-displayfd), so runs side by side never
# race for one. Many tests run side by side, each with its window and short-lived xdotool
# clients, so the server takes up to 2048 clients rather than its default 256. It never resets
# (-noreset): by default an X server starts over whenever its last client leaves, and a client
# that connects meanwhile is refused, which on a machine with few cores (one test at a time, a
# program restarted by its test) happens every few dozen connections.
set -euo pipefail
log=$(mktemp "${TMPDIR:-/tmp}/brixo-xvfb-XXXXXX.log")
number=$(mktemp "${TMPDIR:-/tmp}/brixo-xvfb-XXXXXX.display")
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset -maxclients 2048 +extension GLX 3>"$number" >"$log" 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true; rm -f "$log" "$number"' EXIT
# The number is written once the server accepts connections.
for _ in $(seq 200); do
  [ -s "$number" ] && break
  kill -0 $xvfb_pid 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$number" ]; then
  echo "with-xvfb.sh: Xvfb did not start:" >&2
  cat "$log" >&2
  exit 1
fi
disp=":$(head -n1 "$number")"
xdpyinfo -display "$disp" >/dev/null 2>&1 || { echo "with-xvfb.sh: no X server on $disp" >&2; exit 1; }
export DISPLAY="$disp"
export LIBGL_ALWAYS_SOFTWARE=1
status=0
"$@" || status=$?
# What the server said goes with a failure (a refused client, for one).
if [ "$status" -ne 0 ] && [ -s "$log" ]; then
  echo "with-xvfb.sh: the X server's log:" >&2
  tail -n 20 "$log" >&2
fi
exit "$status"
