#!/usr/bin/env bash
# Builds the browser version (web/build.sh) and plays it in headless Chromium
# through chromedriver (web/browser_test.py): a phone-sized touch screen taps
# Play, swipes, taps Fire, and checks the score, a screenshot and a stored
# value across a reload. Installs Chromium and its driver when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_missing.sh chromium chromium-driver python3
web/build.sh
# A fixed seed: the same waves come at each check.
exec /usr/bin/python3 web/browser_test.py --dir build-web --args="--seed 3" "$@"
