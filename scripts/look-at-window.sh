#!/bin/sh
# Shows the main window with a small channel under a virtual X server and takes screenshots:
# the window, the channel pane's pop-up menu over a user, and the Display menu. For looking at
# by hand; no test runs this. Needs xvfb, xdotool and imagemagick, and a test build.
#   scripts/look-at-window.sh [build-dir] [output-dir]
set -eu
build=${1:-build-test}
out=${2:-/tmp/quorvanel-look}
mkdir -p "$out"
display=:93
Xvfb $display -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/tests/ui/main/look_main_window" &
app=$!
sleep 2
export DISPLAY=$display
window=$(xdotool search --sync --name '^Quorvanel' | head -n 1)
import -window root "$out/window.png"
# The channel pane's second user, in window coordinates.
xdotool mousemove --window "$window" 560 96 click 3
sleep 1
import -window root "$out/popup.png"
xdotool key Escape
xdotool mousemove --window "$window" 60 10 click 1
sleep 1
import -window root "$out/menu.png"
echo "screenshots in $out"
