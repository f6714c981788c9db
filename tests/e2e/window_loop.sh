#!/usr/bin/env bash
# End to end in a real window: starts a virtual X display, opens the game on the
# Playground, draws a loop around a target with real mouse moves, takes a screenshot while
# the finger is still down, and checks that the line and the catch's sparks show.
# Usage: window_loop.sh CRITTERLOOP_BINARY OUTPUT_DIR
set -euo pipefail
game=$1
out=$2
mkdir -p "$out"
rm -f "$out"/shot.png "$out"/sparks.png "$out"/game.log

# shellcheck source-path=SCRIPTDIR source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"

start_display "$out"
data=$(mktemp -d)
remove_at_exit "$data"
# Sound stays off.
start_game "$out/game.log" SDL_AUDIODRIVER=dummy "$game" --scene Playground --size 540x960 --data-dir "$data" --time-server none
find_window "$out/game.log"
sleep 0.5  # the first frames: the cursor is switched on after everything has started

# Target B sits at world (2.4, 0.8). The view is 20 world units high in a 540 x 960 window:
# 48 pixels a unit, the world origin at (270, 480), y down on the screen.
to_px() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%d %d\n", 270 + x * 48, 480 - y * 48 }'; }
move() { read -r px py < <(to_px "$1" "$2"); xdotool mousemove --window "$wid" "$px" "$py"; sleep 0.04; }

# A circle of radius 1.6 around the target, from its bottom, overlapping where it began,
# then a tail down and to the left that stays on screen as the line.
import -window "$wid" "$out/before.png"
move 2.4 -0.8
xdotool mousedown 1
sleep 0.05
for i in $(seq 1 16); do
  read -r x y < <(awk -v i="$i" 'BEGIN { a = -1.5708 + i * 6.28318 / 14; printf "%.3f %.3f\n", 2.4 + 1.6 * cos(a), 0.8 + 1.6 * sin(a) }')
  move "$x" "$y"
done
# The sparks are caught in a picture as soon as the loop has closed, before they fade on a
# busy machine; the tail's line in a second one once it is drawn.
import -window "$wid" "$out/sparks.png"
for p in "1.8 -2.0" "1.0 -2.8" "0.2 -3.4" "-0.6 -3.9" "-1.4 -4.2"; do move $p; done
import -window "$wid" "$out/shot.png"
xdotool mouseup 1

# Pixels of a colour (within 25%) in a box given in world units: picture, centre x, y, half
# size, colour. ImageMagick's own convert, by its full path, whatever else is on PATH.
count() {
  local picture=$1
  shift
  read -r px py < <(to_px "$1" "$2")
  local half=$(awk -v h="$3" 'BEGIN { printf "%d", h * 48 }')
  /usr/bin/convert "$picture" -crop "$((2 * half))x$((2 * half))+$((px - half))+$((py - half))" +repage \
    -fuzz 25% -transparent "$4" -alpha extract -negate -format '%[fx:round(mean*w*h)]' info:
}
# Around and above the target, where the loop was cut out of the line: only new sparks are
# yellow there, so the garden's own yellowish leaves are taken off by the picture before.
sparks=$(( $(count "$out/sparks.png" 2.4 1.5 1.0 "#ffe45c") - $(count "$out/before.png" 2.4 1.5 1.0 "#ffe45c") ))
line=$(( $(count "$out/shot.png" 0.6 -3.1 0.8 '#ffe27a') - $(count "$out/before.png" 0.6 -3.1 0.8 '#ffe27a') ))
echo "spark pixels around the target: $sparks; line pixels along the tail: $line"
# The catch is logged in the frame after the loop closed: a slow machine may not be there yet.
for _ in $(seq 1 50); do grep -q "Target B caught" "$out/game.log" && break; sleep 0.1; done
grep -q "Target B caught" "$out/game.log" || { echo "the game did not report the catch"; cat "$out/game.log"; exit 1; }
[ "$sparks" -ge 40 ] || { echo "too few spark pixels"; exit 1; }
[ "$line" -ge 150 ] || { echo "too few line pixels"; exit 1; }
# Closing the window (the system asking it to stop) ends the game cleanly.
stop_game "$out/game.log"
echo "screenshot: $out/shot.png"
