#!/usr/bin/env bash
# End to end in a real window: brisk loops. Opens the game on the Playground and draws four
# quick loops round a target with real mouse moves, each in about a fifth of a second and let
# go at once: the move that closes the loop and the release reach the window together, so
# they land in one frame. Every loop must catch the target.
# Usage: window_brisk.sh CRITTERLOOP_BINARY OUTPUT_DIR
set -euo pipefail
game=$1
out=$2
mkdir -p "$out"
rm -f "$out"/game.log

# shellcheck source-path=SCRIPTDIR source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"

start_display "$out"
data=$(mktemp -d)
remove_at_exit "$data"
start_game "$out/game.log" SDL_AUDIODRIVER=dummy "$game" --scene Playground --size 540x960 --data-dir "$data"
find_window "$out/game.log"
sleep 0.5  # the first frames: the cursor is switched on after everything has started

# Target B sits at world (2.4, 0.8); 48 pixels a unit, the world origin at (270, 480), y down.
# One lap of twelve points 30 degrees apart from the target's right, then one more point half
# a step on, past the start: only that last segment crosses the line, and it comes with the
# release. One xdotool run plays the whole loop, so the timing is its own, not the shell's.
loop() {
  local moves
  moves=$(awk 'BEGIN {
    cx = 270 + 2.4 * 48; cy = 480 - 0.8 * 48; r = 1.6 * 48
    for (i = 1; i <= 13; i++) {
      a = (i <= 12 ? i * 30 : 405) * 3.14159265 / 180
      printf " mousemove --window %s %d %d", ENVIRON["wid"], cx + r * cos(a), cy - r * sin(a)
      if (i < 13) printf " sleep 0.016"
    }
  }')
  # shellcheck disable=SC2086 # the moves are words for xdotool
  xdotool mousemove --window "$wid" $((270 + 115 + 77)) $((480 - 38)) mousedown 1 sleep 0.02 $moves mouseup 1
}
export wid
for _ in 1 2 3 4; do
  loop
  sleep 0.4
done
sleep 0.3
stop_game "$out/game.log"

caught=$(grep -c "Target B caught" "$out/game.log" || true)
echo "brisk loops caught: $caught of 4"
[ "$caught" -eq 4 ] || { echo "a brisk loop was not caught"; cat "$out/game.log"; exit 1; }
