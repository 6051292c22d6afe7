#!/usr/bin/env bash
# The window's memory under a private X server (Xvfb): peak resident size, and
# with heaptrack the heap split into the game's own allocations and the GL
# driver's. Two runs: the menu for a fixed number of frames, then the same
# while the window is resized a few times and F11 toggles full screen.
#
# Usage: tools/window_memory.sh [-b BUILD_DIR] [-f FRAMES] [-o OUT_DIR]
#   -b BUILD_DIR  where hadal was built (default build)
#   -f FRAMES     frames each run lasts (default 600)
#   -o OUT_DIR    where heaptrack's files and logs go (default a new temporary folder)
# Needs Xvfb, xdotool, heaptrack (apt-get install -y xvfb xdotool heaptrack).
set -euo pipefail

build=build
frames=600
out=
while getopts "b:f:o:h" opt; do
    case $opt in
    b) build=$OPTARG ;;
    f) frames=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) hadal=$build/hadal ;; *) hadal=$root/$build/hadal ;; esac
[ -x "$hadal" ] || { echo "error: $hadal is not built" >&2; exit 1; }
for tool in Xvfb xdotool heaptrack heaptrack_print; do
    command -v $tool >/dev/null || { echo "error: $tool is missing (apt-get install -y xvfb xdotool heaptrack)" >&2; exit 1; }
done
out=${out:-$(mktemp -d)}
mkdir -p "$out"

display=
for n in $(seq 90 130); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "error: no free X display number in 90..130" >&2; exit 1; }
xvfb=
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
Xvfb :$display -screen 0 1920x1080x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.05; done
export DISPLAY=:$display

# Peak RSS; heap at its peak, split by what asked for it: the game's own code
# (engine, game, app), SDL's renderer and the GL driver below it (stacks that
# leave our code into unnamed library frames), SDL_image and SDL_ttf, and the rest.
summarise() {
    local name=$1 data=$2
    local rss
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$out/$name.time")
    heaptrack_print -f "$data" -F "$out/$name.stacks" --flamegraph-cost-type peak >"$out/$name.txt" 2>/dev/null || true
    printf '%-8s peak RSS %.1f MB; ' "$name" "$(echo "$rss / 1024" | bc -l)"
    python3 - "$out/$name.stacks" <<'PY'
import re, sys
own = re.compile(r'^(engine|game|hadal)::|\((app|engine|game)[^)]*\.cpp\)|^(runWindow|runGame|main) ')
sums = {"game": 0, "renderer+GL": 0, "image/font": 0, "other": 0}
parts = {}
for line in open(sys.argv[1]):
    stack, _, n = line.rstrip("\n").rpartition(" ")
    frames = [f for f in stack.split(";") if f]
    last = max((i for i, f in enumerate(frames) if own.search(f)), default=-1)
    below = frames[last + 1:]
    if last < 0:
        kind = "other"
    elif any(f.startswith(("IMG_", "TTF_")) for f in below):
        kind = "image/font"
    elif any(f.startswith("0x") for f in below):
        caller = frames[last]
        if "GameWindow::GameWindow" in caller:
            kind = "renderer+GL"
            part = "driver start"
        elif "Cache::" in caller:
            kind = "renderer+GL"
            part = "sprite and text textures"
        elif "GameWindow::present" in caller:
            kind = "renderer+GL"
            part = "render target and frames"
        else:
            kind = "renderer+GL"
            part = "other"
        parts[part] = parts.get(part, 0) + int(n)
    else:
        kind = "game"
    sums[kind] += int(n)
total = sum(sums.values())
print("heap peak %.1f MB: " % (total / 2**20) + ", ".join("%s %.1f MB" % (k, v / 2**20) for k, v in sums.items()))
print("         renderer+GL by caller: " + ", ".join("%s %.1f MB" % (k, v / 2**20) for k, v in sorted(parts.items())))
PY
}

run() {
    local name=$1 shake=$2
    # Peak RSS without heaptrack's own overhead.
    /usr/bin/time -v "$hadal" --data-dir "$out/data-$name" --seed 1 --frames "$frames" >"$out/$name.log" 2>"$out/$name.time" &
    game=$!
    [ "$shake" = 1 ] && shake_window
    wait "$game" || true
    game=
    heaptrack -o "$out/$name" "$hadal" --data-dir "$out/data-$name" --seed 1 --frames "$frames" >"$out/$name-heaptrack.log" 2>&1 &
    game=$!
    [ "$shake" = 1 ] && shake_window
    wait "$game" || true
    game=
    summarise "$name" "$(ls "$out/$name".zst "$out/$name".*.zst "$out/$name".gz "$out/$name".*.gz 2>/dev/null | head -1)"
}

# Resizes the newest Hadal window a few times and toggles full screen with F11, twice.
shake_window() {
    local w=
    for _ in $(seq 200); do
        w=$(xdotool search --name '^Hadal' 2>/dev/null | tail -1 || true)
        [ -n "$w" ] && break
        sleep 0.05
    done
    [ -n "$w" ] || { echo "warning: no window to resize" >&2; return; }
    sleep 1
    for size in "800 450" "1600 900" "640 640" "1920 1080" "1280 720"; do
        xdotool windowsize "$w" $size 2>/dev/null || true
        sleep 0.4
    done
    xdotool windowfocus "$w" 2>/dev/null || true
    for _ in 1 2 3 4; do
        xdotool key --window "$w" F11 2>/dev/null || true
        sleep 0.5
    done
}

run plain 0
run resized 1
echo "files in $out"
