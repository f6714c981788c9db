#!/usr/bin/env bash
# A reminder scheduled by one run of the game is shown by a real notification daemon
# (dunst, on a private session bus of its own and a virtual display), and a second run
# pushes it later instead of adding one. The reminder of the Main scene comes a day after
# each start; the runs fix the clock, and the delivery is what the reminder's timer runs
# while the game is closed.
# Usage: notify_reminder.sh CRITTERLOOP_BINARY OUTPUT_DIR
set -euo pipefail
game=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.log

# shellcheck source-path=SCRIPTDIR source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"
start_display "$out"
data=$(mktemp -d)
remove_at_exit "$data"
export game out data
# The D-Bus and GLib client libraries keep a few blocks until exit that a sanitizer build
# would call leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0

# dbus-run-session gives the inner script a bus of its own and ends it with the script.
dbus-run-session -- bash -euo pipefail -c '
  dunst >"$out/dunst.log" 2>&1 &
  dunst_pid=$!
  trap "kill $dunst_pid 2>/dev/null || true" EXIT
  # Asked before it owns its name, the bus would start a second daemon of its own.
  owned() { dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
              org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null | grep -q "boolean true"; }
  for _ in $(seq 100); do owned && break; sleep 0.1; done
  owned || { echo "dunst did not start"; cat "$out/dunst.log"; exit 1; }

  schedule=$data/notifications/schedule.json
  run() { "$game" --headless --scene Main --frames 20 --notifications desktop --data-dir "$data" --now "$1" >>"$out/game.log" 2>&1; }
  deliver() { "$game" --deliver-notifications --data-dir "$data" --now "$1" 2>>"$out/game.log"; }
  shown() { dunstctl history | grep -o "\"The bugs are back!\"" | wc -l; }

  run 2026-03-10T10:00:00Z
  grep -q "\"fireTime\": \"2026-03-11T10:00:00Z\"" "$schedule" || { echo "the first run did not schedule the reminder"; cat "$schedule"; exit 1; }
  run 2026-03-10T18:00:00Z
  [ "$(grep -c "\"id\"" "$schedule")" -eq 1 ] || { echo "the second run added a reminder"; cat "$schedule"; exit 1; }
  grep -q "\"fireTime\": \"2026-03-11T18:00:00Z\"" "$schedule" || { echo "the second run did not push the reminder later"; cat "$schedule"; exit 1; }

  [ "$(deliver 2026-03-11T12:00:00Z)" = "0 reminders shown" ] || { echo "the moved reminder came at its old time"; exit 1; }
  [ "$(deliver 2026-03-11T18:00:05Z)" = "1 reminder shown" ] || { echo "the reminder was not shown when due"; cat "$out/game.log"; exit 1; }
  [ "$(deliver 2026-03-12T09:00:00Z)" = "0 reminders shown" ] || { echo "the reminder was shown twice"; exit 1; }
  sleep 0.3
  dunstctl close-all
  sleep 0.3
  count=$(shown)
  [ "$count" -eq 1 ] || { echo "the daemon received $count reminders, not 1"; dunstctl history; exit 1; }
  dunstctl history | grep -q "Your garden is crawling with critters again" || { echo "the reminder came without its text"; exit 1; }
  echo "the daemon showed the reminder once, at the time the second run gave it"
'
