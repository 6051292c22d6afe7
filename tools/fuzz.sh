#!/usr/bin/env bash
# Runs one fuzz program (or all of them) for a while, seeded with the real assets.
#   tools/fuzz.sh <target|all> <seconds> [build-dir]     build-dir default: build-san
# Targets: the fuzz/<target>_fuzz.cpp files (scene, template, animation_controller, locale_table, ...).
# The saved reproducers in fuzz/regressions/<target>/ are replayed first; a new crash
# is saved there too (commit it; it stays a regression check).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { sed -n '2,6p' "$0"; exit 2; }
target="$1" seconds="$2" build="${3:-build-san}"
source tools/sanitizer-env.sh
# The scratch files (and the store's fsyncs) go to memory where it can.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

if [ "$target" = all ]; then
  targets=()
  for f in fuzz/*_fuzz.cpp; do n="$(basename "$f" .cpp)"; targets+=("${n%_fuzz}"); done
else
  targets=("$target")
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DHADAL_BENCH=OFF -DHADAL_FUZZ=ON \
    -DHADAL_SANITIZE=address,undefined >/dev/null
fi
cmake --build "$build" --target hadal $(printf '%s_fuzz ' "${targets[@]}")

# Seeds: every real file the loader reads, plus the test fixtures'.
seeds_for() {
  case "$1" in
    scene) find assets/scenes tests/fixtures/*/scenes -name '*.json' ;;
    template) find assets/templates tests/fixtures/*/templates -name '*.json' ;;
    animation_controller|animation_clip) find assets/animations tests/fixtures/*/animations -name '*.json' ;;
    sound) find assets/sounds tests/fixtures/sounds tests/fixtures/*/sounds -name '*.json' ;;
    build_settings) find assets tests/fixtures -maxdepth 2 -name build.json ;;
    svg) find assets/sprites tests/fixtures/*/sprites -name '*.svg' ;;
    locale_table) find assets/localization tests/fixtures/*/localization -name '*.txt' 2>/dev/null || true ;;
    settings_store) ;; # made below from a real run
    *) echo "no seeds known for '$1'" >&2; exit 2 ;;
  esac
}

status=0
for t in "${targets[@]}"; do
  bin="$build/${t}_fuzz"
  work="$build/fuzz/$t"
  regressions="fuzz/regressions/$t"
  mkdir -p "$work/seeds" "$work/corpus" "$regressions"
  seeds_for "$t" | while read -r f; do cp "$f" "$work/seeds/$(echo "$f" | tr / _)"; done
  if [ "$t" = settings_store ] && [ ! -f "$work/seeds/settings.db" ]; then
    data="$(mktemp -d)"
    "$build/hadal" --headless --autoplay --seed 1 --seconds 30 --data-dir "$data" >/dev/null
    cp "$data/settings.db" "$work/seeds/settings.db"
    : > "$work/seeds/empty.db"
    rm -rf "$data"
  fi
  # A dictionary of the keys and words the real files use helps past the strict key checks.
  find "$work/seeds" -name '*.json' -exec grep -ohE '"[A-Za-z0-9_/]{1,40}"' {} + 2>/dev/null |
    sort -u | sed 's/"/\\"/g; s/.*/"&"/' > "$work/words.dict"

  if compgen -G "$regressions/*" >/dev/null; then
    echo "== $t: replaying $(ls "$regressions" | wc -l) saved reproducers"
    "$bin" -runs=1 "$regressions"/* 2>"$work/replay.log" || { tail -n 40 "$work/replay.log"; status=1; continue; }
  fi
  echo "== $t: fuzzing for $seconds s"
  dict=(); [ -s "$work/words.dict" ] && dict=(-dict="$work/words.dict")
  # Full unwinding (slow) is only needed where SDL_image's leak can be reached.
  unwind=1; [ "$t" = svg ] && unwind=0
  if ! ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=$unwind" "$bin" "$work/corpus" "$work/seeds" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$regressions/" -print_final_stats=1 \
      >"$work/fuzz.log" 2>&1; then
    tail -n 60 "$work/fuzz.log"
    echo "== $t: FOUND A FAULT; reproducer saved in $regressions/" >&2
    status=1
  else
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$work/fuzz.log" | tr '\n' ' '; echo
  fi
done
exit $status
