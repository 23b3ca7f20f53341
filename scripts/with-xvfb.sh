#!/usr/bin/env bash
# Runs a command with a private Xvfb server (software OpenGL through Mesa) as its DISPLAY.
set -euo pipefail
for n in $(seq 90 140); do
  [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ] || { disp=":$n"; break; }
done
Xvfb "$disp" -screen 0 1600x1200x24 -nolisten tcp +extension GLX >/tmp/brixo-xvfb-$$.log 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  xdpyinfo -display "$disp" >/dev/null 2>&1 && break
  sleep 0.1
done
export DISPLAY="$disp"
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
