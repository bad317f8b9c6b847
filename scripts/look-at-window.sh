#!/bin/sh
# Shows the main window with a small channel on an X display and takes screenshots: the
# window, the channel pane's pop-up menu over a user, and the Display menu. For looking at by
# hand; no test runs this. Needs xvfb, xdotool and imagemagick, and the test build
# (build-test, made by scripts/test.sh or the test build's cmake commands), whose
# tests/ui/main/look_main_window it runs.
#   scripts/look-at-window.sh [--display :N] [build-dir] [output-dir]
# The display is the one given, else $DISPLAY, else :93. A virtual X server is started on it
# unless one already answers there; on a desktop's own display the screenshots show that
# desktop and the clicks go to it.
set -eu
display=${DISPLAY:-:93}
if [ "${1:-}" = "--display" ]; then
    [ $# -ge 2 ] || { echo "--display needs a display, such as :93" >&2; exit 2; }
    display=$2
    shift 2
fi
build=${1:-build-test}
out=${2:-/tmp/quorvanel-look}
look="$build/tests/ui/main/look_main_window"
if [ ! -x "$look" ]; then
    echo "$look is missing: this needs the test build in $build (scripts/test.sh makes it)." >&2
    exit 1
fi
for tool in xdotool import Xvfb; do
    command -v $tool >/dev/null 2>&1 || { echo "$tool is missing (xvfb, xdotool, imagemagick)." >&2; exit 1; }
done
mkdir -p "$out"
export DISPLAY="$display"
xvfb=
app=
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
fi
QT_QPA_PLATFORM=xcb "$look" &
app=$!
sleep 2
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
echo "screenshots of display $display in $out"
