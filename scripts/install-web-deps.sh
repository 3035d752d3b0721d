#!/usr/bin/env bash
# Installs the toolchain for the browser build and builds the C libraries it links against with
# emscripten, from Debian's own sources (emscripten's ports download, and nothing but the package
# archives is reachable). Safe to run again: a finished run leaves a stamp and the next returns at
# once; after a failure only what is missing is redone.
#
#   TD_WEB_DEPS=dir   where everything goes (default build/web-deps)
#   JOBS=n            parallel compile jobs
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps=${TD_WEB_DEPS:-$root/build/web-deps}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
prefix=$deps/prefix
jobs=${JOBS:-$(nproc)}

packages=(
  emscripten chromium nodejs ninja-build cmake make gcc tcl pkg-config dpkg-dev xz-utils python3
  nlohmann-json3-dev libglm-dev libspdlog-dev libfmt-dev libcli11-dev
)

# A run is finished when the stamp names this very recipe; anything edited here or in web/
# builds again (each library only if its own part changed).
recipe=$(cat "${BASH_SOURCE[0]}" "$root"/scripts/web/* | sha256sum | cut -c1-16)

# Sets missing to the packages not installed yet.
check_packages() {
  local -A have=()
  local p status
  while read -r p status; do
    if [ "$status" = "installed" ]; then have[$p]=1; fi
  done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
  missing=()
  for p in "${packages[@]}"; do
    [ -n "${have[$p]:-}" ] || missing+=("$p")
  done
  # nodesource's nodejs carries npm itself and conflicts with Debian's npm.
  command -v npm >/dev/null || missing+=(npm)
}

done_already() {
  check_packages
  [ ${#missing[@]} -eq 0 ] && [ "$(cat "$deps/stamp" 2>/dev/null)" = "recipe $recipe" ]
}

done_already && exit 0

say() { echo "install-web-deps: $*"; }

# One run at a time (make web and make test-web may start together); a run that waited may find
# the work done.
exec 9>"$deps/.lock"
flock 9
done_already && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -ne 0 ]; then
  say "installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

rm -f "$deps/stamp"
mkdir -p "$deps/bin" "$deps/logs" "$deps/src" "$deps/build" "$deps/stamps" "$prefix"

# --- environment ---------------------------------------------------------------------------------

node_bin=$(command -v node)
cat >"$deps/bin/node.tmp" <<EOF
#!/bin/sh
# emscripten 3.1.6 breaks on node's built-in fetch, and finds its JS parser only in Debian's
# node modules.
NODE_PATH=\${NODE_PATH:-/usr/share/nodejs}
export NODE_PATH
exec $node_bin --no-experimental-fetch "\$@"
EOF
chmod +x "$deps/bin/node.tmp"
mv "$deps/bin/node.tmp" "$deps/bin/node"

# The header-only libraries, one link per library, so the browser build never sees all of
# /usr/include (the host's SDL and libc headers would shadow emscripten's).
mkdir -p "$deps/headers"
for h in nlohmann glm CLI fmt spdlog; do
  [ -d "/usr/include/$h" ] || { say "missing /usr/include/$h"; exit 1; }
  ln -sfn "/usr/include/$h" "$deps/headers/$h"
done

# SDL2's JavaScript needs these two runtime functions kept. In a response file because CMake and
# ninja mangle the `$` on a command line; the game links with @$TD_WEB_SDL2_RSP.
printf '%s\n' "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['\$autoResumeAudioContext','\$dynCall']" \
  >"$deps/sdl2-link.rsp"

# Python is pinned because emcc otherwise takes whatever python3 is first on PATH (a pyenv shim on
# some machines). No EM_CACHE: Debian's emscripten ships its system libraries prebuilt in a frozen
# cache and writes nothing there, nor under $HOME. pkg-config sees only the prefix, never the
# host's .pc files.
{
  echo "# Sourced by the browser build: the environment its libraries were built with."
  printf 'export %s=%q\n' \
    NODE_PATH /usr/share/nodejs \
    EM_NODE_JS "$deps/bin/node" \
    EMSDK_PYTHON /usr/bin/python3 \
    TD_WEB_DEPS "$deps" \
    TD_WEB_PREFIX "$prefix" \
    TD_WEB_NODE "$deps/bin/node" \
    TD_WEB_HEADERS "$deps/headers" \
    TD_WEB_NODE_MODULES "$deps/node/node_modules" \
    TD_WEB_SDL2_RSP "$deps/sdl2-link.rsp" \
    PKG_CONFIG_LIBDIR "$prefix/lib/pkgconfig:$prefix/share/pkgconfig" \
    PKG_CONFIG_PATH ""
} >"$deps/env.sh"
# shellcheck source=/dev/null
. "$deps/env.sh"

# --- sources -------------------------------------------------------------------------------------

# An apt configuration of our own: the system's settings, plus deb-src lines for the archives it
# already uses, with lists and caches kept in here.
apt_dir=$deps/apt
export APT_CONFIG=$apt_dir/apt.conf
apt_updated=""
apt_update() {
  [ -n "$apt_updated" ] && return 0
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  local codename
  # shellcheck source=/dev/null
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  /usr/bin/python3 "$root/scripts/web/deb-src-sources.py" "$codename" "$apt_dir/sources.list.d"
  cat >"$APT_CONFIG" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
EOF
  say "updating the source lists"
  apt-get update >"$deps/logs/apt-update.log" 2>&1 || fail_log apt-update
  apt_updated=1
}

fail_log() {
  local log=$deps/logs/$1.log
  echo "install-web-deps: $1 failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
}

# fetch PACKAGE: Debian's source of PACKAGE, unpacked with Debian's patches, in src/PACKAGE/.
# Sets $tree to its folder and $version to its upstream version.
fetch() {
  local pkg=$1 dir=$deps/src/$1
  if [ ! -f "$dir/.done" ]; then
    apt_update
    say "fetching $pkg"
    rm -rf "$dir" "$dir.tmp"
    mkdir -p "$dir.tmp"
    (cd "$dir.tmp" && apt-get source "$pkg") >"$deps/logs/source-$pkg.log" 2>&1 || fail_log "source-$pkg"
    local t
    t=$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d -printf '%f\n')
    [ "$(echo "$t" | wc -l)" -eq 1 ] || { echo "$t" >>"$deps/logs/source-$pkg.log"; fail_log "source-$pkg"; }
    echo "$t" >"$dir.tmp/.done"
    mv "$dir.tmp" "$dir"
  fi
  tree=$dir/$(cat "$dir/.done")
  version=$(basename "$tree")
  version=${version#"$pkg"-}
  version=${version%%+*}
  version=${version%.dfsg}
}

# --- building ------------------------------------------------------------------------------------

# Every CMake build gets the same cross setup. The emulator is set here because emcmake's default
# adds a node flag node 20 rejects, and configure checks that run a program then read garbage.
ecmake() {
  local src=$1 bld=$2
  shift 2
  emcmake cmake -S "$src" -B "$bld" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$EM_NODE_JS" \
    -DBUILD_SHARED_LIBS=OFF \
    "$@"
  cmake --build "$bld" -j "$jobs"
  cmake --install "$bld"
}

# No threads or dlopen in the browser by default. ccache off: it would fill $HOME.
recipe_sdl2() {
  ecmake "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_LOADSO=OFF -DSDL_CCACHE=OFF
}

# zlib's CMake build fails on Debian's trimmed tarball; its own configure works.
recipe_zlib() {
  cp -a "$1/." "$2"
  cd "$2"
  CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix"
  emmake make -j "$jobs" libz.a
  emmake make install
}

recipe_libpng() {
  ecmake "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_FRAMEWORK=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_EXECUTABLES=OFF
}

# Gzip through our zlib: FreeType's own copy of inflate clashes with it in any program that also
# loads PNGs.
recipe_freetype() {
  ecmake "$1" "$2" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}

recipe_libogg() {
  ecmake "$1" "$2" -DBUILD_TESTING=OFF -DINSTALL_DOCS=OFF
}

recipe_libvorbis() {
  ecmake "$1" "$2" -DBUILD_TESTING=OFF
}

recipe_sdl2_image() {
  ecmake "$1" "$2" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF
}

recipe_sdl2_ttf() {
  ecmake "$1" "$2" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  # Its package finds FreeType through CMake's own finder, which links libfreetype alone; this
  # static one needs zlib too, which FreeType's own CMake package names. The package looks in its
  # folder for finders first.
  cat >"$prefix/lib/cmake/SDL2_ttf/FindFreetype.cmake" <<'CMAKE'
# Written by install-web-deps.sh: CMake's own FindFreetype leaves out zlib.
find_package(freetype CONFIG QUIET)
set(_freetype_target "")
if(TARGET freetype)
  set(_freetype_target freetype)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Freetype REQUIRED_VARS _freetype_target VERSION_VAR freetype_VERSION)
if(Freetype_FOUND AND NOT TARGET Freetype::Freetype)
  add_library(Freetype::Freetype INTERFACE IMPORTED)
  set_target_properties(Freetype::Freetype PROPERTIES INTERFACE_LINK_LIBRARIES freetype)
endif()
unset(_freetype_target)
CMAKE
}

# Debian strips the bundled decoders, so OGG goes through libvorbis; no MIDI, MOD, MP3, FLAC or
# Opus (the game has none), no external command player (it forks).
recipe_sdl2_mixer() {
  ecmake "$1" "$2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF
  # Its installed finder links libvorbisfile alone; a static one needs libvorbis and libogg too,
  # which libvorbis's own CMake package brings.
  cat >"$prefix/lib/cmake/SDL2_mixer/Findvorbisfile.cmake" <<'CMAKE'
# Written by install-web-deps.sh over SDL2_mixer's own, which leaves out libvorbis and libogg.
find_package(Vorbis CONFIG QUIET)
set(_vorbisfile_target "")
if(TARGET Vorbis::vorbisfile)
  set(_vorbisfile_target Vorbis::vorbisfile)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(vorbisfile REQUIRED_VARS _vorbisfile_target)
if(vorbisfile_FOUND AND NOT TARGET vorbisfile::vorbisfile)
  add_library(vorbisfile::vorbisfile INTERFACE IMPORTED)
  set_target_properties(vorbisfile::vorbisfile PROPERTIES INTERFACE_LINK_LIBRARIES Vorbis::vorbisfile)
endif()
unset(_vorbisfile_target)
CMAKE
}

# The amalgamation is generated by the source's own (native) tools, then compiled once. No
# threads and no extension loading in the browser.
recipe_sqlite() {
  cd "$2"
  "$1/configure" --disable-tcl --disable-shared
  make -j "$jobs" sqlite3.c
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
  emar rcs libsqlite3.a sqlite3.o
  install -D -m 644 sqlite3.h "$prefix/include/sqlite3.h"
  install -D -m 644 sqlite3ext.h "$prefix/include/sqlite3ext.h"
  install -D -m 644 libsqlite3.a "$prefix/lib/libsqlite3.a"
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: $3
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}

# build NAME PACKAGE RECIPE DEPS...: builds Debian's source PACKAGE with RECIPE unless its stamp
# matches. The stamp covers the recipe, the shared helpers, the source's version and what it was
# built against, so a change anywhere below rebuilds what depends on it.
build() {
  local name=$1 pkg=$2 fn=$3
  shift 3
  local tree version
  fetch "$pkg"
  local key d
  key=$( {
    declare -f ecmake "$fn"
    echo "$prefix $(basename "$tree")"
    for d in "$@"; do cat "$deps/stamps/$d"; done
  } | sha256sum | cut -c1-16)
  [ "$(cat "$deps/stamps/$name" 2>/dev/null)" = "$key" ] && return 0
  rm -f "$deps/stamps/$name"
  say "building $name $version"
  local bld=$deps/build/$name log=$deps/logs/$name.log start=$SECONDS
  rm -rf "$bld"
  mkdir -p "$bld"
  # In the background so that set -e holds inside the recipe (it is ignored under `if` or `||`).
  ("$fn" "$tree" "$bld" "$version") >"$log" 2>&1 &
  wait $! || fail_log "$name"
  echo "$key" >"$deps/stamps/$name"
  say "built $name in $((SECONDS - start)) s"
}

# All sources first: apt runs once, and not from two builds at a time.
for pkg in libsdl2 zlib libpng1.6 freetype libogg libvorbis sqlite3 \
  libsdl2-image libsdl2-ttf libsdl2-mixer; do
  fetch "$pkg"
done

# SDL2's configure runs on one core for minutes, so it goes alongside the libraries that do not
# need it. set -m gives it a process group of its own, to stop it whole if the rest fails.
set -m
build SDL2 libsdl2 recipe_sdl2 &
sdl_job=$!
set +m
trap 'kill -- -$sdl_job 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM

build zlib zlib recipe_zlib
build libpng libpng1.6 recipe_libpng zlib
build freetype freetype recipe_freetype zlib
build libogg libogg recipe_libogg
build libvorbis libvorbis recipe_libvorbis libogg
build SQLite sqlite3 recipe_sqlite
wait $sdl_job || exit 1
trap - EXIT

build SDL2_image libsdl2-image recipe_sdl2_image SDL2 libpng
build SDL2_ttf libsdl2-ttf recipe_sdl2_ttf SDL2 freetype
build SDL2_mixer libsdl2-mixer recipe_sdl2_mixer SDL2 libvorbis

# --- the browser tests' driver -------------------------------------------------------------------

# Only the driver: Debian's chromium is the browser.
playwright=1.66.1
if [ "$(cat "$deps/stamps/playwright" 2>/dev/null)" != "$playwright" ]; then
  say "installing playwright-core $playwright"
  rm -f "$deps/stamps/playwright"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm_config_cache=$deps/npm-cache \
    npm install --prefix "$deps/node" --no-audit --no-fund --no-save "playwright-core@$playwright" \
    >"$deps/logs/playwright.log" 2>&1 || fail_log playwright
  echo "$playwright" >"$deps/stamps/playwright"
fi

echo "recipe $recipe" >"$deps/stamp"
say "done: $deps"
