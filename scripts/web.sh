#!/usr/bin/env bash
# Builds the browser version into build/web/, which holds only what a web server needs: the
# page (index.html), robogrip.js, robogrip.wasm, robogrip.data (the content folder and the
# interface fonts, subset to the glyphs the game draws), the web app's manifest, icons and
# service worker, and a .br and a .gz twin of each file. The CMake tree is build/web-cmake/.
# Bullet is compiled for the browser from Debian's source package (apt-get source bullet)
# once, and kept in build/web-deps/ for later runs.
#
#   scripts/web.sh           build
#   scripts/web.sh serve     build, then serve build/web/ on http://127.0.0.1:8080/
#                            (PORT=N for another port), compressed where the browser takes it
#   scripts/web.sh test      build, then run the browser test (tests/web/, headless Chromium)
#
# ROBOGRIP_WEB_JOBS sets the compile jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-build}
case "$mode" in build | serve | test) ;; *)
  echo "usage: scripts/web.sh [build|serve|test]" >&2
  exit 2
  ;;
esac
jobs=${ROBOGRIP_WEB_JOBS:-4}

./scripts/install-deps.sh web

# emscripten's JavaScript optimizer needs Debian's acorn, which a node from elsewhere does
# not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

deps=build/web-deps
bullet=$deps/bullet
bullet_version=3.24
if [ "$(cat "$bullet/version" 2>/dev/null)" != "$bullet_version" ]; then
  echo "== web: Bullet $bullet_version for the browser, from Debian's source package (once) =="
  rm -rf "$deps/bullet-src" "$deps/bullet-build" "$bullet"
  mkdir -p "$deps/bullet-src"
  (cd "$deps/bullet-src" && apt-get source -q bullet >../bullet-source.log 2>&1) || {
    # A deb-src entry that apt has not read yet: read it once, then ask again.
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -q >/dev/null
    (cd "$deps/bullet-src" && apt-get source -q bullet >../bullet-source.log 2>&1) || {
      cat "$deps/bullet-source.log" >&2
      exit 1
    }
  }
  src=$(find "$deps/bullet-src" -mindepth 1 -maxdepth 1 -type d -name "bullet-$bullet_version*" | head -n 1)
  if [ -z "$src" ]; then
    echo "web.sh: apt-get source bullet unpacked no bullet-$bullet_version folder (see $deps/bullet-source.log)" >&2
    exit 1
  fi
  emcmake cmake -S "$src" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DINSTALL_LIBS=OFF >"$deps/bullet-build.log" 2>&1 ||
    { tail -n 30 "$deps/bullet-build.log" >&2; exit 1; }
  cmake --build "$deps/bullet-build" -j "$jobs" --target LinearMath BulletCollision BulletDynamics \
    >>"$deps/bullet-build.log" 2>&1 || { tail -n 30 "$deps/bullet-build.log" >&2; exit 1; }
  mkdir -p "$bullet/include/bullet" "$bullet/lib"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$OLDPWD/$bullet/include/bullet/" \;)
  for lib in LinearMath BulletCollision BulletDynamics; do
    cp "$deps/bullet-build/src/$lib/lib$lib.a" "$bullet/lib/"
  done
  echo "$bullet_version" >"$bullet/version"
fi

# The fonts the page preloads, cut down to the code points the font atlas bakes
# (src/platform/render/gl/Font.cpp): about a tenth of the full DejaVu faces.
fonts=build/web-fonts
mkdir -p "$fonts"
unicodes="U+0020-007E,U+00A0-017F,U+0400-04FF,U+2010-2026,U+20AC,U+2116,U+2190-22FF,U+25A0-25FF,U+2605-2606"
for face in DejaVuSans DejaVuSans-Bold; do
  if [ ! -s "$fonts/$face.ttf" ] || [ "$(cat "$fonts/$face.unicodes" 2>/dev/null)" != "$unicodes" ]; then
    pyftsubset --ignore-missing-unicodes "/usr/share/fonts/truetype/dejavu/$face.ttf" --unicodes="$unicodes" \
      --layout-features='*' --no-hinting --output-file="$fonts/$face.ttf"
    echo "$unicodes" >"$fonts/$face.unicodes"
  fi
done

cmake_dir=build/web-cmake
echo "== web: build (log: $cmake_dir/build.log) =="
mkdir -p "$cmake_dir"
if ! { emcmake cmake -S . -B "$cmake_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DROBOGRIP_BULLET_ROOT=$PWD/$bullet" "-DROBOGRIP_WEB_FONT_DIR=$PWD/$fonts" &&
  cmake --build "$cmake_dir" -j "$jobs"; } >"$cmake_dir/build.log" 2>&1; then
  grep -E 'error|FAILED' "$cmake_dir/build.log" | head -n 40 || tail -n 40 "$cmake_dir/build.log"
  exit 1
fi

# The page's folder, made afresh: the program's four files, the web app's files, and a
# brotli and a gzip twin of each for servers that send them as they are.
out=build/web
rm -rf "$out"
mkdir -p "$out"
cp "$cmake_dir/robogrip.html" "$out/index.html"
cp "$cmake_dir/robogrip.js" "$cmake_dir/robogrip.wasm" "$cmake_dir/robogrip.data" "$out/"
./scripts/web-page-files.py "$out" src/app/web
for f in "$out"/*; do
  brotli -q 11 -k -f "$f"
  gzip -9 -k -n -f "$f"
done
(cd "$out" && ls -l --block-size=1 -- * | awk '{ printf "  %-28s %9d bytes\n", $9, $5 }')

case "$mode" in
  serve)
    port=${PORT:-8080}
    echo "== web: serving build/web/ on http://127.0.0.1:$port/ (Ctrl-C stops) =="
    exec ./scripts/serve-web.py "$port" build/web
    ;;
  test) exec ./tests/web/run.sh ;;
esac
