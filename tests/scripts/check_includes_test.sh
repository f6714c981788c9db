#!/usr/bin/env bash
# The include checker on a small tree of its own (tests/fixtures/include-arrows): the tree as
# committed passes, and each way of breaking it, made in a copy, fails with exactly the one
# message that points at the fault; all of them at once fail with all of those messages.
# The fixture holds headers only: tests/CMakeLists.txt compiles every .cpp under tests/, so
# the .cpp a case needs is written into the copy.
# Usage: check_includes_test.sh CHECK_INCLUDES
set -euo pipefail
checker=$(realpath -e "$1")
fixture=$(cd "$(dirname "${BASH_SOURCE[0]}")/../fixtures/include-arrows" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A fresh copy of the fixture at $work/NAME.
copy() { rm -rf "${work:?}/$1"; cp -R "$fixture" "$work/$1"; }

# Adds a line at the end of a file of TREE's src/ (making it if need be); prints its number.
add() {
  local file=$1/src/$2
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$3" >>"$file"
  wc -l <"$file"
}

# Runs COMMAND... in folder DIR; sets out (stdout and stderr) and status.
run() {
  local dir=$1
  shift
  status=0
  out=$(cd "$dir" && "$@" 2>&1) || status=$?
}

# NAME WANT_STATUS [MESSAGE...]: the last run exited WANT_STATUS and listed exactly these
# problems, no more and no fewer (its summary line aside).
expect() {
  local name=$1 want=$2 got wanted=""
  shift 2
  got=$(grep -v '^check-includes: ' <<<"$out" | LC_ALL=C sort || true)
  if (($#)); then wanted=$(printf '%s\n' "$@" | LC_ALL=C sort); fi
  if [ "$status" -eq "$want" ] && [ "$got" == "$wanted" ]; then
    echo "ok: $name"
    return
  fi
  echo "FAIL: $name: exit $status, want $want"
  echo "  problems wanted (<) and listed (>):"
  diff <(echo "$wanted") <(echo "$got") | grep '^[<>] .' | sed 's/^/    /' || true
  echo "  whole output:"
  sed 's/^/    /' <<<"$out"
  failures=$((failures + 1))
}

copy clean
run "$work/clean" "$checker" src layers.txt
expect "the fixture as committed passes" 0
if [[ $out != *"arrows point down" ]]; then
  echo "FAIL: the passing run does not end with its summary line: $out"
  failures=$((failures + 1))
fi

# Each way of breaking the tree: a name | a file under src/ | the line added at its end |
# the message that must name it (@N@ standing for the added line's number).
breaks=(
  'an include running up from low to high|low/Util.h|#include "high/Game.h"|src/low/Util.h:@N@: includes "high/Game.h" (layer high) from layer low, which is below it'
  'an include running up, spaced around the #|low/Base.h|  #  include "mid/Thing.hpp"|src/low/Base.h:@N@: includes "mid/Thing.hpp" (layer mid) from layer low, which is below it'
  'an include up into the higher folder inside its own|low/Base.h|#include "low/wrap/Vendor.h"|src/low/Base.h:@N@: includes "low/wrap/Vendor.h" (layer low/wrap) from layer low, which is below it'
  'an include running up from a .cpp|mid/Thing.cpp|#include "high/Score.h"|src/mid/Thing.cpp:@N@: includes "high/Score.h" (layer high) from layer mid, which is below it'
  'an include running up from a folder inside a layer|mid/parts/Gear.h|#include "high/Score.h"|src/mid/parts/Gear.h:@N@: includes "high/Score.h" (layer high) from layer mid, which is below it'
  'a private header from another folder|mid/Thing.hpp|#include <vendor.h>|src/mid/Thing.hpp:@N@: includes <vendor.h>, which only low/wrap may include'
  'a private header by pattern, from the folder around its own|low/Util.h|#include "vendor/deep/er.h"|src/low/Util.h:@N@: includes "vendor/deep/er.h", which only low/wrap may include'
  'a private header from a folder named like its own|low/wrapped/Skin.h|#include <vendor.h>|src/low/wrapped/Skin.h:@N@: includes <vendor.h>, which only low/wrap may include'
  'an undeclared include between two folders of one layer|rest/Rest.h|#include "high/Score.h"|src/rest/Rest.h:@N@: includes "high/Score.h" from rest, and layers.txt does not declare "rest uses high"'
  'a file in a folder with no layer|tools/Tool.h|#include "low/Base.h"|src/tools/Tool.h: its folder src/tools has no layer in layers.txt'
  'a folder whose name only starts like a layer|lowish/Near.h|#pragma once|src/lowish/Near.h: its folder src/lowish has no layer in layers.txt'
  'a file straight in the source folder|Loose.h|#pragma once|src/Loose.h: its folder src has no layer in layers.txt'
)

all=()
copy every
for row in "${breaks[@]}"; do
  IFS='|' read -r name file text message <<<"$row"
  copy one
  n=$(add "$work/one" "$file" "$text")
  run "$work/one" "$checker" src layers.txt
  expect "$name" 1 "${message//@N@/$n}"
  n=$(add "$work/every" "$file" "$text")
  all+=("${message//@N@/$n}")
done
run "$work/every" "$checker" src layers.txt
expect "every break at once, each one listed" 1 "${all[@]}"

# Without arguments it checks src/ against docs/layers.txt of the repository it sits in,
# from any working folder, and names files from the repository's root.
mkdir -p "$work/repo/scripts" "$work/repo/docs"
cp "$checker" "$work/repo/scripts/check-includes"
cp -R "$fixture/src" "$work/repo/src"
cp "$fixture/layers.txt" "$work/repo/docs/layers.txt"
n=$(add "$work/repo" low/Util.h '#include "side/Panel.h"')
add "$work/repo" tools/Tool.h '#pragma once' >/dev/null
run / "$work/repo/scripts/check-includes"
expect "without arguments: the repository's src/ and docs/layers.txt" 1 \
  "src/low/Util.h:$n: includes \"side/Panel.h\" (layer side) from layer low, which is below it" \
  "src/tools/Tool.h: its folder src/tools has no layer in docs/layers.txt"

# When it cannot check at all: a name | the layers file's lines, - for the fixture's own |
# the arguments | how its message starts. These exit 2, so that no caller takes them for a
# tree with bad arrows.
configs=(
  'no layers file|-|src missing.txt|check-includes: no layers file missing.txt'
  'no source folder|-|missing layers.txt|check-includes: no source folder missing'
  'a private line without a pattern|low\nprivate low/wrap\n|src bad.txt|check-includes: bad.txt:2: '
  'a folder listed twice|low mid\nhigh low\n|src bad.txt|check-includes: bad.txt:2: '
  'a folder reaching out of the tree|low\n../outside\n|src bad.txt|check-includes: bad.txt:2: '
  'a uses line reaching into another layer|low\nmid\nlow uses mid\n|src bad.txt|check-includes: bad.txt:3: '
  'a uses line naming no folder it uses|low mid\nlow uses\n|src bad.txt|check-includes: bad.txt:2: '
  'a uses line naming an unlisted folder|low mid\nlow uses nowhere\n|src bad.txt|check-includes: bad.txt:2: '
  'a pattern with a [ but no ]|low\nprivate low/wrap vendor[.h\n|src bad.txt|check-includes: bad.txt:2: '
)
for row in "${configs[@]}"; do
  IFS='|' read -r name lines arguments start <<<"$row"
  copy conf
  # shellcheck disable=SC2059 # the table's lines are printf formats on purpose
  if [ "$lines" != - ]; then printf "$lines" >"$work/conf/bad.txt"; fi
  read -ra args <<<"$arguments"
  run "$work/conf" "$checker" "${args[@]}"
  if [ "$status" -eq 2 ] && [[ $out == "$start"* ]]; then
    echo "ok: $name"
  else
    echo "FAIL: $name: exit $status, want 2 with a message starting: $start"
    sed 's/^/    /' <<<"$out"
    failures=$((failures + 1))
  fi
done

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
