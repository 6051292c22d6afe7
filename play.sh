#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Extra arguments go to hadal.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
exec ./build/hadal "$@"
