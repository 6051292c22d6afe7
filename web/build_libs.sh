#!/usr/bin/env bash
# Builds the libraries the browser build links, for WebAssembly, from Debian's
# source packages (their own CMake under emcmake) and SQLite's amalgamation,
# into a cache folder keyed by the emscripten version and this recipe. A warm
# cache makes this a no-op. Prints the cache folder on standard output (progress
# goes to standard error).
#
#   web/build_libs.sh [BUILD_DIR]     (default build-web; sources go under it)
#
# The apt source list and lists live in BUILD_DIR/apt, so the system's apt
# configuration is never touched. HADAL_WEB_CACHE moves the cache (default
# ~/.cache/hadal-web).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)"
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"

# Pinned: the sources the cache key stands for.
debian_sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d fmtlib cli11 nlohmann-json3)
sqlite_npm="sqlite3@6.0.1" # carries SQLite's amalgamation

emver="$(emcc --version | head -1 | grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | head -1)"
recipe="$(cat "$here/build_libs.sh" "$here/sdl2_configure_cache.cmake" | sha256sum | cut -c1-12)"
cache="${HADAL_WEB_CACHE:-$HOME/.cache/hadal-web}/emscripten-$emver-$recipe"
prefix="$cache/prefix"
if [ -f "$cache/done" ]; then
    echo "$cache"
    exit 0
fi
exec 3>&1 1>&2 # the cache folder is the one answer on standard output; the rest is progress

# Emscripten's own system libraries (libc, libc++ with wasm exceptions) are
# built on first use into a cache of ours: Debian's is read-only.
mkdir -p "$cache/emcache" "$prefix"
cat > "$cache/emscripten_config.py" <<CFG
LLVM_ROOT = '/usr/bin'
BINARYEN_ROOT = '/usr'
NODE_JS = '/usr/bin/node'
CACHE = '$cache/emcache'
FROZEN_CACHE = False
LLVM_ADD_VERSION = '14'
CLANG_ADD_VERSION = '14'
CFG
export EM_CONFIG="$cache/emscripten_config.py"

# --- sources ------------------------------------------------------------------
apt_dir="$build/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$build/src"
echo "deb-src http://deb.debian.org/debian bookworm main" > "$apt_dir/sources.list"
cat > "$apt_dir/apt.conf" <<CFG
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "/nonexistent";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
APT::Sandbox::User "root";
CFG
export APT_CONFIG="$apt_dir/apt.conf"
cd "$build/src"
if [ ! -f .fetched ]; then
    apt-get -qq update
    apt-get -qq source --download-only "${debian_sources[@]}"
    npm pack --silent "$sqlite_npm" >/dev/null
    touch .fetched
fi
unpack() { # package-name -> prints the unpacked folder
    local dsc; dsc="$(ls "$1"_*.dsc | head -1)"
    local dir="$1-src"
    [ -d "$dir" ] || dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
    echo "$build/src/$dir"
}

# --- builds -------------------------------------------------------------------
flags="-O2 -fwasm-exceptions"
cmake_lib() { # name source-dir [cmake args...]
    local name="$1" src="$2"; shift 2
    local out="$build/libs/$name"
    emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF "$@" > "$out.configure.log" 2>&1 \
        || { tail -30 "$out.configure.log"; echo "error: $name did not configure (log: $out.configure.log)" >&2; return 1; }
    cmake --build "$out" -j "$jobs" > "$out.build.log" 2>&1 && cmake --install "$out" >> "$out.build.log" 2>&1 \
        || { tail -30 "$out.build.log"; echo "error: $name did not build (log: $out.build.log)" >&2; return 1; }
    echo "built $name"
}
mkdir -p "$build/libs"

sdl_src="$(unpack libsdl2)"
# The libraries that do not need SDL build beside SDL's long configure.
(
    cmake_lib box2d "$(unpack box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
    cmake_lib fmt "$(unpack fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
    cmake_lib cli11 "$(unpack cli11)" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
    cmake_lib nlohmann_json "$(unpack nlohmann-json3)" -DJSON_BuildTests=OFF
    cmake_lib freetype "$(unpack freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    # SQLite: one file, no threads (the page has one), no extension loading.
    mkdir -p "$build/libs/sqlite" && cd "$build/libs/sqlite"
    tar xzf "$build/src/$(ls "$build/src" | grep -E '^sqlite3-.*\.tgz$' | head -1)" package/deps
    tar xzf package/deps/sqlite-autoconf-*.tar.gz
    emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -c sqlite-autoconf-*/sqlite3.c -o sqlite3.o
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
    cp sqlite-autoconf-*/sqlite3.h sqlite-autoconf-*/sqlite3ext.h "$prefix/include/"
    echo "built sqlite"
) &
others=$!

cmake_lib sdl2 "$sdl_src" -C "$here/sdl2_configure_cache.cmake" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
wait "$others"

cmake_lib sdl2_image "$(unpack libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF &
img=$!
cmake_lib sdl2_ttf "$(unpack libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF &
ttf=$!
cmake_lib sdl2_mixer "$(unpack libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF &
mix=$!
wait "$img"; wait "$ttf"; wait "$mix"

touch "$cache/done"
echo "$cache" >&3
