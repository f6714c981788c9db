# shellcheck shell=bash
# Sourced by the end-to-end scripts: a virtual display of its own, the game started on it,
# and the clean-up of both and of the run's folders however the script ends.
#   start_display OUT_DIR        Xvfb on a free display (its log in OUT_DIR), DISPLAY set
#   start_game LOG [VAR=VALUE...] GAME ARGS...
#                                the game in the background (game_pid), with the software
#                                renderer and the given environment, printing into LOG
#   find_window LOG              waits for the game's window; sets wid
#   stop_game LOG                asks the game to stop as the system would; fails unless
#                                it ends cleanly
#   remove_at_exit PATH...       folders to remove when the script ends

e2e_remove=()
remove_at_exit() { e2e_remove+=("$@"); }

e2e_cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  if ((${#e2e_remove[@]})); then rm -rf "${e2e_remove[@]}"; fi
}
trap e2e_cleanup EXIT

start_display() {
  # A free display number, chosen by Xvfb itself so parallel runs never collide.
  local fd display
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 720x1280x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
  xvfb_pid=$!
  read -r -t 20 -u "$fd" display || { echo "Xvfb did not start"; cat "$1/xvfb.log"; exit 1; }
  export DISPLAY=":$display"
}

start_game() {
  local log=$1
  shift
  # The software renderer draws the same pixels everywhere. The X and D-Bus client libraries
  # keep a few blocks until exit that a sanitizer build would call leaks. env runs the game
  # in its own place, so game_pid is the game's.
  ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 SDL_RENDER_DRIVER=software env "$@" >"$log" 2>&1 &
  game_pid=$!
}

# shellcheck disable=SC2034 # wid is for the script that sourced this
find_window() {
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^critterloop$' | head -n1) || {
    echo "the game's window did not appear"; cat "$1"; exit 1; }
}

stop_game() {
  local status=0
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" || status=$?
  game_pid=
  [ "$status" -eq 0 ] || { echo "the game exited with $status when asked to stop"; tail -n 40 "$1"; exit 1; }
}
