#!/usr/bin/env bash
# Builds the game with emscripten, against what install-web-deps.sh built.
#   page: the game for the browser, packed into build/web/ to serve
#   node: the command-line program for node, build/web-node/tumbledown.js
set -euo pipefail

target=${1:?page or node}
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${TD_WEB_DEPS:-$root/build/web-deps}
# shellcheck source=/dev/null
source "$deps/env.sh"

build="$root/build/web-$target"
if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTD_TESTS=OFF -DTD_BENCH=OFF \
    -DTD_WEB_DEPS="$deps" -DTD_WEB_TARGET="$target" -DCMAKE_CROSSCOMPILING_EMULATOR="$TD_WEB_NODE" >/dev/null
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}"
if [ "$target" = page ]; then
  "$root/scripts/package-web.sh" "$build" "$root/build/web"
fi
