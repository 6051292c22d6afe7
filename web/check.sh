#!/usr/bin/env bash
# Builds the browser version (web/build.sh) and plays it in headless Chromium
# through chromedriver (web/browser_test.py): a phone-sized touch screen taps
# Play, swipes, taps Fire, and checks the score, a screenshot and a stored
# value across a reload. Installs Chromium and its driver when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for p in chromium chromium-driver; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
web/build.sh
exec /usr/bin/python3 web/browser_test.py --dir build-web "$@"
