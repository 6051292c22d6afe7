#!/usr/bin/env bash
# Builds the game and its tests with clang's address and undefined-behaviour
# sanitizers (any finding stops the program), runs every test and a few seeded
# autoplay runs. The same build holds the fuzz programs (tools/fuzz.sh).
#   tools/sanitize.sh [build-dir]        default: build-san
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-san}"
case "$build" in /*) ;; *) build="./$build" ;; esac
command -v clang++ >/dev/null || {
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq clang
}
source tools/sanitizer-env.sh

# Lean: -O1 and line tables only, no benchmarks.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DHADAL_BENCH=OFF -DHADAL_FUZZ=ON \
  -DHADAL_SANITIZE=address,undefined >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# Three seeded two-minute runs, and one played to its end (the bot's whole run).
for run in "1 --seconds 120" "2 --seconds 120" "3 --seconds 120" "4"; do
  read -r seed length <<<"$run"
  data="$(mktemp -d)"
  echo "autoplay, seed $seed${length:+ $length}"
  # shellcheck disable=SC2086
  "$build/hadal" --headless --autoplay --seed "$seed" $length --data-dir "$data" | grep -E '^(frames|score|autoplay)'
  rm -rf "$data"
done
"$build/hadal" --check-assets --data-dir "$(mktemp -d)"
