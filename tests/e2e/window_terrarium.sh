#!/usr/bin/env bash
# End to end in a real window: opens the terrarium as a new player finds it (a fern, a moss
# and a stone in the bag), drags the fern out of the bag onto the ground with real mouse
# moves, turns it two notches of the mouse wheel, and finds its greens on the ground in a
# picture; after an orderly stop the saved arrangement has the fern there, turned 30 degrees.
# Usage: window_terrarium.sh CRITTERLOOP_BINARY OUTPUT_DIR
set -euo pipefail
game=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.png "$out"/game.log

# shellcheck source-path=SCRIPTDIR source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"

start_display "$out"
data=$(mktemp -d)
remove_at_exit "$data"
start_game "$out/game.log" SDL_AUDIODRIVER=dummy "$game" --scene Terrarium --size 540x960 --seed 0 --data-dir "$data"
find_window "$out/game.log"
sleep 0.8

# The interface is laid out for 1080 x 1920 with the origin bottom left; the window is half
# that, y down.
at() { echo "$(($1 / 2)) $((960 - $2 / 2))"; }
move() { read -r px py < <(at "$1" "$2"); xdotool mousemove --window "$wid" "$px" "$py"; sleep 0.03; }

# Pixels of the fern's greens (within the fuzz) in a box of interface units round a point.
greens() {
  local px=$(($2 / 2)) py=$((960 - $3 / 2)) half=60
  /usr/bin/convert "$1" -crop "$((2 * half))x$((2 * half))+$((px - half))+$((py - half))" +repage \
    -fuzz 12% -fill white -opaque '#82c65a' -fill white -opaque '#6db548' -fill black +opaque white \
    -format '%[fx:round(mean*w*h)]' info:
}

import -window "$wid" "$out/before.png"
# The fern is the bag's first item (its middle at 950, 1411); a drag to the left takes it out
# and it follows the mouse down to (400, 900).
move 950 1411
xdotool mousedown 1
sleep 0.05
for i in $(seq 1 12); do move $((950 - i * 46)) $((1411 - i * 42)); done
move 400 900
sleep 0.1
xdotool mouseup 1
sleep 0.3
# Two notches away from the player turn the selected fern 30 degrees.
xdotool click 4
sleep 0.1
xdotool click 4
sleep 0.4
import -window "$wid" "$out/placed.png"

before=$(greens "$out/before.png" 400 900)
after=$(greens "$out/placed.png" 400 900)
echo "fern pixels at the drop: $before before, $after after"
[ "$after" -ge $((before + 600)) ] || { echo "no fern on the ground where it was dropped"; exit 1; }

stop_game "$out/game.log"

# What the stop saved: the fern where it was dropped, turned by the wheel.
check="$data/check.json"
echo '{"actions": [{"waitFrames": 6}, {"dump": "/Terrarium"}]}' >"$check"
fern=$("$game" --headless --scene Terrarium --frames 10 --data-dir "$data" --script "$check" --trace - |
  grep '"dump":"/Terrarium"' | grep -o '{"name":"Fern"[^}]*}' | tail -n1) || true
echo "saved: $fern"
echo "$fern" | grep -q '"rot":30' || { echo "the fern was not saved turned by the wheel"; exit 1; }
echo "pictures: $out/before.png placed.png"
