#!/usr/bin/env bash
# Builds the browser version of Hadal into build-web/ (hadal.html, .js, .wasm, .data):
# installs what is missing, builds the WebAssembly libraries once into a cache
# (web/build_libs.sh), then the game. Play it with web/serve.py and open the
# address it prints. Run as root or with sudo available.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-web

packages=(emscripten cmake ninja-build dpkg-dev fonts-dejavu-core)
command -v npm >/dev/null || packages+=(npm)
tools/install_missing.sh "${packages[@]}"

export NODE_PATH=/usr/share/nodejs
cache="$(web/build_libs.sh "$build" | tail -1)"
export EM_CONFIG="$cache/emscripten_config.py"
if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q "HADAL_WEB_PREFIX:PATH=$cache/prefix\$" "$build/CMakeCache.txt"; then
    emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHADAL_TESTS=OFF -DHADAL_BENCH=OFF \
        -DHADAL_WEB_PREFIX:PATH="$cache/prefix" >/dev/null
fi
cmake --build "$build"
ls -l "$build"/hadal.html "$build"/hadal.js "$build"/hadal.wasm "$build"/hadal.data | awk '{print $5, $9}'
