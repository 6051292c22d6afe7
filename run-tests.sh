#!/usr/bin/env bash
# Installs what is missing, builds, runs every test and checks the game's assets.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
./build/hadal --check-assets --data-dir "$(mktemp -d)"
