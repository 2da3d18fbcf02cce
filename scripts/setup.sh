#!/usr/bin/env bash
# Installs everything the build needs on Debian 12: compiler, CMake, JUCE and
# the Linux libraries it uses, GoogleTest, the type faces the application
# embeds, the X server and tools the interface tests use, and the npm packages
# (the dictionary and the remaining type faces).
set -euo pipefail

cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

packages=(
    build-essential cmake ninja-build pkg-config ccache git
    juce-modules-source
    libasound2-dev libjack-jackd2-dev
    libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
    libgl-dev
    zlib1g-dev libpng-dev libjpeg-dev
    libgtest-dev
    gzip
    fonts-inter fonts-jetbrains-mono fonts-dejavu-core
    xvfb xdotool imagemagick x11-utils
    jackd2
)

# Node.js and npm come from Debian unless the machine already has an npm.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ -f package.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
