#!/usr/bin/env bash
# End to end in a real window: what a desktop player expects of a game's window. Its title
# and icon; the pointer showing over the menus and the field; Escape closing the tutorial,
# going back and pausing a level; the window losing the player pausing the level too; F11
# and Alt+Enter switching full screen on and off.
# Usage: window_desktop.sh CRITTERLOOP_BINARY POINTER_PROBE OUTPUT_DIR
set -euo pipefail
game=$1
probe=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png "$out"/game.log

# shellcheck source-path=SCRIPTDIR source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"

start_display "$out"
root_pointer=$("$probe")  # the display's own pointer, before any window
# A small window manager, as every desktop has: full screen is its to grant. It ends with
# the display.
evilwm -fn fixed >"$out/wm.log" 2>&1 &
sleep 0.3
data=$(mktemp -d)
remove_at_exit "$data"
# A day outside every dated gift, so that none covers the menu.
start_game "$out/game.log" SDL_AUDIODRIVER=dummy "$game" --size 540x960 --seed 0 --data-dir "$data" --time-server none \
  --now 2026-06-10T10:00:00Z
find_window "$out/game.log"
sleep 0.8

fail() { echo "$1"; tail -n 30 "$out/game.log"; exit 1; }
# The interface is laid out for 1080 x 1920, origin bottom left; the window is half that.
tap_ui() {
  xdotool mousemove --window "$wid" "$(($1 / 2))" "$((960 - $2 / 2))"
  sleep 0.05; xdotool mousedown 1; sleep 0.08; xdotool mouseup 1; sleep "${3:-0.4}"
}
key() { xdotool key --window "$wid" "$@"; sleep 0.6; }
size() { xwininfo -id "$wid" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
# Pixels of a colour (within the fuzz) in a box of interface units: picture, centre x, y,
# half size, colour, fuzz. ImageMagick's own convert, by its full path.
count() {
  local px=$(($2 / 2)) py=$((960 - $3 / 2)) half=$(($4 / 2))
  /usr/bin/convert "$1" -crop "$((2 * half))x$((2 * half))+$((px - half))+$((py - half))" +repage \
    -fuzz "$6" -transparent "$5" -alpha extract -negate -format '%[fx:round(mean*w*h)]' info:
}
play_button() { count "$1" 540 950 80 '#78c94d' 12%; }  # the main menu's green Play

# The title and the icon the desktop shows.
xprop -id "$wid" WM_NAME | grep -q '"critterloop"' || fail "the window's title is not critterloop"
xprop -id "$wid" _NET_WM_ICON >"$out/icon.txt"
icon=$(tr -d '\n\t' <"$out/icon.txt")
echo "icon: $(echo "$icon" | grep -o 'Icon ([0-9]* x [0-9]*)')"
echo "$icon" | grep -q 'Icon (128 x 128)' || fail "the window has no 128 x 128 icon"

# The pointer over the menu's card and over the field: shown, and the window's own arrow.
xdotool mousemove --window "$wid" 270 500
sleep 0.3
over_card=$("$probe")
xdotool mousemove --window "$wid" 30 900
sleep 0.3
over_field=$("$probe")
echo "pointer: display $root_pointer, over the card $over_card, over the field $over_field"
for p in "$over_card" "$over_field"; do
  read -r w h seen _ <<<"$p"
  [ "$w" -gt 0 ] && [ "$h" -gt 0 ] && [ "$seen" -ge 20 ] || fail "no pointer in sight"
done
[ "$over_card" = "$over_field" ] || fail "the pointer changes over the interface"
[ "$over_card" != "$root_pointer" ] || fail "the window shows the display's bare pointer, not an arrow"

# Escape: the tutorial over the level selection closes, then the selection goes back.
tap_ui 540 520 0.6   # a first start: the terms of service's "I accept"
import -window "$wid" "$out/menu.png"
[ "$(play_button "$out/menu.png")" -ge 1500 ] || fail "no main menu to start from"
tap_ui 540 950 0.8   # Play: the level selection, with the tutorial over it
key Escape           # the tutorial goes
import -window "$wid" "$out/select.png"
[ "$(play_button "$out/select.png")" -lt 500 ] || fail "Escape went past the level selection"
key Escape           # and the selection goes back to the menu
import -window "$wid" "$out/back.png"
[ "$(play_button "$out/back.png")" -ge 1500 ] || fail "Escape did not go back to the main menu"

# A level paused by Escape, resumed by Escape, and paused by the window losing the player.
tap_ui 540 950 0.8
key Escape
tap_ui 540 405 1.0   # Start (where it is with the banner up and without)
key Escape
grep -q "Game paused" "$out/game.log" || fail "Escape did not pause the level"
import -window "$wid" "$out/paused.png"
key Escape
grep -q "Game resumed" "$out/game.log" || fail "Escape did not resume the level"
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
xdotool windowfocus --sync "$root" || true
sleep 0.6
[ "$(grep -c "Game paused" "$out/game.log")" -ge 2 ] || fail "losing the window's focus did not pause the level"
xdotool windowfocus --sync "$wid" || true

# Full screen and back, with F11 and with Alt+Enter.
before=$(size)
key F11
full=$(size)
key F11
again=$(size)
key alt+Return
alt_full=$(size)
key alt+Return
echo "window: $before, F11 $full, F11 again $again, Alt+Enter $alt_full, again $(size)"
[ "$full" = "720x1280" ] && [ "$alt_full" = "720x1280" ] || fail "the full-screen keys did not fill the screen"
[ "$again" = "$before" ] && [ "$(size)" = "$before" ] || fail "the full-screen keys did not bring the window back"

stop_game "$out/game.log"
echo "pictures: $out/menu.png select.png back.png paused.png"
