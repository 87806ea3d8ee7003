#!/usr/bin/env bash
# Installs every build and test dependency from Debian's packages. Idempotent: when all
# packages are present it does nothing; otherwise it runs apt-get update once, then install.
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
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
