#!/usr/bin/env bash
# Times the window's start-up under a private X server (Xvfb), as the median
# of several runs:
#   start  - from the program's start to its first drawn menu frame
#   game   - the Game scene's load: from the frame the menu's Play loads it
#            (Return, sent with xdotool once the menu is up) to its first
#            drawn frame
# Both numbers are the game's own log lines ("First frame drawn after N ms",
# "Scene Game loaded and drawn in N ms").
#
# Usage: tools/time_startup.sh [-n RUNS] [-b BUILD_DIR] [-k]
#   -n RUNS       how many runs (default 9)
#   -b BUILD_DIR  where hadal was built (default build)
#   -k            keep each run's log (the folder is printed)
# Needs Xvfb and xdotool (apt-get install -y xvfb xdotool).
set -euo pipefail

runs=9
build=build
keep=0
while getopts "n:b:kh" opt; do
    case $opt in
    n) runs=$OPTARG ;;
    b) build=$OPTARG ;;
    k) keep=1 ;;
    *) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) hadal=$build/hadal ;; *) hadal=$root/$build/hadal ;; esac
[ -x "$hadal" ] || { echo "error: $hadal is not built" >&2; exit 1; }
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || { echo "error: $tool is missing (apt-get install -y xvfb xdotool)" >&2; exit 1; }
done

# A display number nobody uses.
display=
for n in $(seq 90 130); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "error: no free X display number in 90..130" >&2; exit 1; }

work=$(mktemp -d)
xvfb=
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    if [ $keep = 1 ]; then echo "logs kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

Xvfb :$display -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.05; done
[ -e /tmp/.X11-unix/X$display ] || { echo "error: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }

# Waits up to 10 s for a line matching $2 in file $1; prints the number it holds.
wait_for() {
    for _ in $(seq 200); do
        if grep -q "$2" "$1"; then sed -n "s/.*$2 \([0-9][0-9]*\) ms.*/\1/p" "$1" | head -1; return 0; fi
        kill -0 "$game" 2>/dev/null || break
        sleep 0.05
    done
    return 1
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/start.txt"
: >"$work/game.txt"
for i in $(seq "$runs"); do
    log=$work/run-$i.log
    data=$work/data-$i
    # A fresh data folder each time, as a newcomer's first start; the same seed.
    DISPLAY=:$display "$hadal" --data-dir "$data" --seed 1 --frames 1200 >"$log" 2>&1 &
    game=$!
    if ! start_ms=$(wait_for "$log" "First frame drawn after"); then
        echo "error: run $i drew no frame; its log:" >&2; cat "$log" >&2; exit 1
    fi
    echo "$start_ms" >>"$work/start.txt"
    window=$(DISPLAY=:$display xdotool search --sync --pid "$game" --name . 2>/dev/null | head -1 || true)
    [ -n "$window" ] && DISPLAY=:$display xdotool windowfocus --sync "$window" 2>/dev/null || true
    DISPLAY=:$display xdotool key --clearmodifiers Return
    if game_ms=$(wait_for "$log" "Scene Game loaded and drawn in"); then
        echo "$game_ms" >>"$work/game.txt"
    else
        echo "warning: run $i: the menu's Play did not load the Game scene" >&2
    fi
    kill "$game" 2>/dev/null || true # SDL turns the signal into a quit: settings flush as usual
    wait "$game" 2>/dev/null || true
    game=
    printf 'run %d: start %s ms, game scene %s ms\n' "$i" "$start_ms" "${game_ms:--}"
    game_ms=
done

echo "median of $runs runs: start to first menu frame $(median <"$work/start.txt") ms;" \
    "Game scene load $(median <"$work/game.txt" || echo '-') ms"
