#!/usr/bin/env bash
# End to end with sound: the game in a window on a virtual display, its sound sent to SDL's
# disk driver (which writes what a device would play to a file: 16-bit stereo, 44100 Hz), on
# a scene whose one speaker loops the capture sound from the moment the scene loads, before
# the window's sound device is installed. Checks that the file holds the sound, not silence.
# Usage: window_sound.sh CRITTERLOOP_BINARY CONTENT_DIR OUTPUT_DIR
set -euo pipefail
game=$1
source_content=$2
out=$3
mkdir -p "$out"
rm -f "$out"/sound.raw "$out"/game.log

cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "${data:-}" "${content:-}"
}
trap cleanup EXIT

# The project's settings and one scene of its own.
content=$(mktemp -d)
cp "$source_content/project.json" "$content/"
mkdir "$content/scenes"
cat >"$content/scenes/Speaker.json" <<'SCENE'
{"type": "Scene", "name": "Speaker", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 10}]},
  {"name": "Speaker", "components": [
    {"type": "AudioSource", "clip": "capture", "loop": true, "playOnAwake": true, "volume": 0.8}]}
]}
SCENE

# A free display number, chosen by Xvfb itself so parallel runs never collide.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 720x1280x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$fd" display || { echo "Xvfb did not start"; cat "$out/xvfb.log"; exit 1; }
export DISPLAY=":$display"

data=$(mktemp -d)
ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 SDL_RENDER_DRIVER=software \
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/sound.raw" \
  "$game" --content "$content" --scene Speaker --size 270x480 --data-dir "$data" >"$out/game.log" 2>&1 &
game_pid=$!

# Half a second of output: 44100 frames a second, 4 bytes a frame.
want=$((44100 * 4 / 2))
for _ in $(seq 1 200); do
  size=$(stat -c %s "$out/sound.raw" 2>/dev/null || echo 0)
  [ "$size" -ge "$want" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -TERM "$game_pid" 2>/dev/null || true
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || { echo "the game exited with $status"; cat "$out/game.log"; exit 1; }
grep -q 'Sound open: SDL.s "disk" driver' "$out/game.log" || { echo "the game opened no sound"; cat "$out/game.log"; exit 1; }
grep -q 'warning\|error' "$out/game.log" && { echo "the game warned"; cat "$out/game.log"; exit 1; }

# Samples, the share that is not silence, the loudest and the root mean square.
read -r samples sounding peak rms < <(od -An -v -t d2 "$out/sound.raw" | awk '
  { for (i = 1; i <= NF; i++) { n++; v = $i < 0 ? -$i : $i; if (v > 0) nz++; if (v > p) p = v; ss += v * v } }
  END { printf "%d %d %d %d\n", n, nz, p, n ? sqrt(ss / n) : 0 }')
echo "sound output: $samples samples, $sounding not silent, peak $peak, rms $rms"
[ "$samples" -ge $((want / 2)) ] || { echo "too little output"; exit 1; }
# The speaker loops from the first frame: almost every sample sounds.
[ $((sounding * 10)) -ge $((samples * 8)) ] || { echo "too much silence"; exit 1; }
[ "$peak" -ge 4000 ] || { echo "too quiet"; exit 1; }
