#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only those that are missing.
# Usage: scripts/setup-deps.sh [--cli] [extra-package ...]
#   --cli   only what the command line needs (no Qt, no fonts)
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libgtest-dev libbenchmark-dev
          libzip-dev libpugixml-dev nlohmann-json3-dev libsqlite3-dev tzdata)
# The tests' record checks: Python with jsonschema against the record's schema, jq for the
# README's one-liners; the build-path check is Python too.
packages+=(python3 python3-jsonschema jq)
# The command line's pictures: cairo (PNG and SVG surfaces, fontconfig and FreeType text) and
# the Simplified-Chinese face their text is drawn in.
packages+=(libcairo2-dev fonts-wqy-microhei)
if [ "${1:-}" = "--cli" ]; then
  shift
else
  # The window: Qt 6 Widgets (its offscreen platform runs the tests without a display), the
  # WebEngine browser module, and the skin's fonts: Liberation Sans for Arial and a
  # Simplified-Chinese face (5 MB; Noto CJK would be 93 MB).
  packages+=(qt6-base-dev qt6-webengine-dev fonts-liberation2 fonts-wqy-microhei qt6-translations-l10n)
  # dpkg-dev (dpkg-shlibdeps) and desktop-file-utils make and check the Debian package.
  packages+=(dpkg-dev desktop-file-utils)
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
