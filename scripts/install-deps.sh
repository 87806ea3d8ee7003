#!/usr/bin/env bash
# Installs every build and test dependency from Debian's packages. Idempotent: when all
# packages are present it does nothing; otherwise it runs apt-get update once, then install.
# `install-deps.sh web` adds what the browser build and its test need (scripts/web.sh):
# emscripten, Chromium, the package tools, and a deb-src entry beside the machine's Debian
# entry, so that `apt-get source bullet` fetches the Bullet that the browser build compiles.
set -euo pipefail

packages=(
  build-essential cmake ninja-build g++
  nlohmann-json3-dev
  libbullet-dev
  libsdl2-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libstb-dev fonts-dejavu-core
  libtinygltf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev llvm  # the fuzzers: clang, the libFuzzer runtime, llvm-symbolizer
  python3  # scripts/make-sounds.py, which remakes content/clips/
  xvfb x11-apps imagemagick  # the window test: a virtual X display, xwd and convert to grab it
)

if [ "${1:-}" = web ]; then
  # fonttools subsets the fonts, brotli precompresses the page's files.
  packages+=(emscripten chromium dpkg-dev xz-utils python3 fonttools brotli)
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
need_update=0

# Source packages come from the same archive as the binary ones: a deb-src twin of each
# Debian entry, written once.
if [ "${1:-}" = web ] && ! grep -rqsE '^(Types:.*deb-src|deb-src[[:space:]])' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/robogrip-deb-src.sources >/dev/null
  elif grep -qsE '^deb[[:space:]].*debian' /etc/apt/sources.list; then
    grep -E '^deb[[:space:]].*debian' /etc/apt/sources.list | sed -E 's/^deb([[:space:]])/deb-src\1/' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/robogrip-deb-src.list >/dev/null
  else
    echo "install-deps: no Debian entry in /etc/apt/sources.list(.d) to add a deb-src entry beside" >&2
    exit 1
  fi
  echo "added a deb-src entry for Debian's source packages"
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ] && [ $need_update -eq 0 ]; then
  exit 0
fi

"${sudo_cmd[@]}" apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
