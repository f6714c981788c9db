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

# shellcheck source-path=SCRIPTDIR source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"

# The project's settings and one scene of its own.
content=$(mktemp -d)
remove_at_exit "$content"
cp "$source_content/project.json" "$content/"
mkdir "$content/scenes"
cat >"$content/scenes/Speaker.json" <<'SCENE'
{"type": "Scene", "name": "Speaker", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 10}]},
  {"name": "Speaker", "components": [
    {"type": "AudioSource", "clip": "capture", "loop": true, "playOnAwake": true, "volume": 0.8}]}
]}
SCENE

start_display "$out"
data=$(mktemp -d)
remove_at_exit "$data"
start_game "$out/game.log" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/sound.raw" \
  "$game" --content "$content" --scene Speaker --size 270x480 --data-dir "$data" --time-server none

# Half a second of output: 44100 frames a second, 4 bytes a frame.
want=$((44100 * 4 / 2))
for _ in $(seq 1 200); do
  size=$(stat -c %s "$out/sound.raw" 2>/dev/null || echo 0)
  [ "$size" -ge "$want" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
stop_game "$out/game.log"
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
