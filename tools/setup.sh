#!/usr/bin/env bash
# Installs what building and testing need, from Debian's archive, when something is missing.
set -eu

# The two font packages give Wine faces with Latin letters and the Japanese or the Chinese ones, for
# the windows in those languages (Debian's ImageMagick brings only a fallback face without Latin).
packages=(cmake make g++ libgtest-dev googletest libbenchmark-dev zlib1g-dev
          mingw-w64 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
          wine wine32:i386 wine64 xvfb imagemagick zip unzip clang-format locales
          fonts-ipafont-gothic fonts-wqy-microhei)
# `setup.sh fuzz`: clang and its libFuzzer runtime too, for `make fuzz`.
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-dev)
# `setup.sh screenshots`: a window manager and xsetroot too, for `make screenshots`.
[ "${1:-}" = screenshots ] && packages+=(openbox x11-xserver-utils)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
$sudo apt-get update -qq
# sudo resets the environment: the variable is given to apt-get itself, so no question can stop
# the install.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
