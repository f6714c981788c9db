#!/usr/bin/env bash
# End to end in a real window: opens the game as a player does (the Main scene), accepts the
# terms of service, taps Play,
# reads through the tutorial, starts level 1 and catches its ladybug with a real mouse loop.
# Checks the log for the win and pictures for the level's critter, the net and the won panel.
# Usage: window_level.sh CRITTERLOOP_BINARY OUTPUT_DIR
set -euo pipefail
game=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.png "$out"/game.log

# shellcheck source-path=SCRIPTDIR source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"

start_display "$out"

# A fresh player (no preferences: the tutorial shows) and a fixed seed, so the ladybug walks
# in from where the headless scenarios see it come.
data=$(mktemp -d)
remove_at_exit "$data"
# A day outside every dated gift, so that none covers the menu.
start_game "$out/game.log" SDL_AUDIODRIVER=dummy "$game" --size 540x960 --seed 0 --data-dir "$data" --time-server none \
  --now 2026-06-10T10:00:00Z
find_window "$out/game.log"
sleep 0.8

# The interface is laid out for 1080 x 1920 with the origin bottom left; the window is half
# that, y down. The world is 20 units high: 48 pixels a unit, its origin at (270, 480).
tap_ui() {
  xdotool mousemove --window "$wid" "$(($1 / 2))" "$((960 - $2 / 2))"
  sleep 0.05; xdotool mousedown 1; sleep 0.08; xdotool mouseup 1; sleep "${3:-0.4}"
}
to_px() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%d %d\n", 270 + x * 48, 480 - y * 48 }'; }
move() { read -r px py < <(to_px "$1" "$2"); xdotool mousemove --window "$wid" "$px" "$py"; sleep 0.02; }

import -window "$wid" "$out/terms.png"
tap_ui 540 520 0.6                   # a first start: the terms of service's "I accept"
import -window "$wid" "$out/menu.png"
tap_ui 540 950 0.8                   # Play: the level selection, level 1 set up behind it
play_at=$(date +%s.%N)
import -window "$wid" "$out/tutorial.png"
tap_ui 540 520 0.5                   # the tutorial's Next
tap_ui 540 520 0.6                   # and its Got it
import -window "$wid" "$out/select.png"
tap_ui 540 405 0.2                   # Start (where it is with the banner up and without)

# The walk-in lasts three seconds of game time from Play; a slow (sanitizer) build may run
# behind the clock, so give it more, then find the ladybug's red shell in a picture and
# draw the loop round it.
sleep "$(awk -v t0="$play_at" -v now="$(date +%s.%N)" 'BEGIN { d = 4.5 - (now - t0); print (d > 0 ? d : 0) }')"
import -window "$wid" "$out/level.png"
# Below the hearts, which are red too; one pixel in four each way is plenty, and quick, which
# matters while the ladybug walks on.
read -r cx cy n < <(/usr/bin/convert "$out/level.png" -crop 540x780+0+150 +repage -fuzz 20% -fill white \
    -opaque '#e2231a' -fill black +opaque white -sample 25% txt:- |
  awk -F'[,:]' '/#FFFFFF/ { sx += 4 * $1 + 2; sy += 4 * $2 + 152; n++ }
    END { if (n == 0) { print 0, 0, 0; exit }
          x = (sx / n - 270) / 48; y = (480 - sy / n) / 48
          # keep the loop on the screen
          if (x > 2.2) x = 2.2; if (x < -2.2) x = -2.2; if (y > 6.5) y = 6.5; if (y < -6.5) y = -6.5
          printf "%.3f %.3f %d\n", x, y, n }')
echo "the ladybug is at ($cx, $cy), $n red pixels"
[ "$n" -ge 15 ] || { echo "no ladybug on the field"; exit 1; }
# A wide loop: the ladybug walks on at a little over a unit a second while it is drawn.
move "$(awk -v x="$cx" 'BEGIN { print x + 3.3 }')" "$cy"
xdotool mousedown 1
sleep 0.05
for i in $(seq 1 22); do
  read -r x y < <(awk -v i="$i" -v cx="$cx" -v cy="$cy" 'BEGIN { a = i * 6.28318 / 20; printf "%.3f %.3f\n", cx + 3.3 * cos(a), cy + 3.3 * sin(a) }')
  move "$x" "$y"
done
xdotool mouseup 1
sleep 0.35
import -window "$wid" "$out/net.png"
sleep 1.6
import -window "$wid" "$out/won.png"

grep -q "Level 1 won" "$out/game.log" || { echo "the game did not report the win"; cat "$out/game.log"; exit 1; }

# Pixels of a colour (within the fuzz) in a box of interface units: picture, centre x, y,
# half size, colour, fuzz. ImageMagick's own convert, by its full path.
count() {
  local px=$(($2 / 2)) py=$((960 - $3 / 2)) half=$(($4 / 2))
  /usr/bin/convert "$1" -crop "$((2 * half))x$((2 * half))+$((px - half))+$((py - half))" +repage \
    -fuzz "$6" -transparent "$5" -alpha extract -negate -format '%[fx:round(mean*w*h)]' info:
}
# The won panel's cream card over the middle of the field (its time, hearts and Next button
# take up part of the box).
card=$(( $(count "$out/won.png" 540 960 200 '#f9ecd0' 8%) - $(count "$out/select.png" 540 960 200 '#f9ecd0' 8%) ))
echo "card pixels: $card"
[ "$card" -ge 15000 ] || { echo "no won panel"; exit 1; }

stop_game "$out/game.log"
echo "pictures: $out/menu.png select.png level.png net.png won.png"
