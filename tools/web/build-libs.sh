#!/usr/bin/env bash
# Builds the libraries the game stands on for WebAssembly, from Debian's own source packages,
# with Debian's emscripten: SDL2, FreeType, SDL2_ttf, SDL2_image (its built-in PNG and SVG
# loaders), SDL2_mixer (WAV), Box2D and libmd. Nothing is downloaded but Debian's sources.
#
# The result is a prefix (include/, lib/) in a cache outside the clone, named after the
# versions that went into it (emscripten, every source package, this script), so a second
# build finds it at once and a new Debian version or a change here builds afresh.
#
#   tools/web/build-libs.sh            prints the prefix on stdout (messages on stderr)
#   ZORVAN_WEB_CACHE=DIR               cache folder (default: ~/.cache/zorvan-web)
#   ZORVAN_JOBS=N                      parallel compile jobs (default: the number of cores)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache="${ZORVAN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorvan-web}"
jobs="${ZORVAN_JOBS:-$(nproc)}"
say() { echo "web libs: $*" >&2; }

# Debian's emscripten runs its JavaScript tools with whatever node is first on PATH; the
# modules it needs (acorn) are Debian's, under /usr/share/nodejs.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
command -v emcmake >/dev/null || { say "emcmake not found: install Debian's emscripten package (tools/web/setup.sh)"; exit 1; }

# Source package -> the folder name apt-get source unpacks to starts with it.
SOURCES=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer box2d libmd)

bash "$here/debsrc.sh"

# The versions apt-get source would fetch now: read off the .dsc it names.
versions=()
for p in "${SOURCES[@]}"; do
  dsc=$(apt-get source --print-uris -qq "$p" | grep -o "[^/']*\.dsc'" | tr -d "'" | head -1)
  [ -n "$dsc" ] || { say "apt knows no source package $p"; exit 1; }
  versions+=("$(printf '%b' "${dsc//%/\\x}")")   # the name with %2b turned back into +
done
emver=$(dpkg-query -W -f='${Version}' emscripten)
key=$(printf '%s\n' "emscripten $emver" "${versions[@]}" | cat - "$0" | sha256sum | cut -c1-16)
prefix="$cache/libs-$key"
if [ -f "$prefix/.complete" ]; then
  say "cached: $prefix"
  echo "$prefix"
  exit 0
fi

say "building for emscripten $emver into $prefix: ${versions[*]}"
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
start=$(date +%s)

# As root apt would hand the download to its _apt user, who cannot write here, and say so.
apt_user=()
[ "$(id -u)" -eq 0 ] && apt_user=(-o APT::Sandbox::User=root)
(cd "$work/src" && for p in "${SOURCES[@]}"; do apt-get source -qq "${apt_user[@]}" "$p" >/dev/null; done) || {
  say "apt-get source failed (is dpkg-dev installed?)"; exit 1; }
srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

# Size-optimised release code, and every find_* looks in the prefix (emscripten's toolchain
# otherwise searches its own sysroot only).
cmake_lib() {
  local name=$1 dir=$2; shift 2
  say "$name"
  emcmake cmake -S "$dir" -B "$work/build-$name" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j"$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || {
    tail -40 "$work/$name.log" >&2
    say "$name failed; the whole log is $work/$name.log"
    exit 1
  }
}

cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
cmake_lib sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
cmake_lib sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
cmake_lib box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# libmd's configure predates emscripten's host name; the game uses its MD5 core alone, which
# is one self-contained file.
say "libmd"
md="$(srcdir libmd)"
mkdir -p "$work/build-libmd" "$prefix/include" "$prefix/lib"
: >"$work/build-libmd/config.h"
(emcc -O2 -DNDEBUG -I"$work/build-libmd" -I"$md/include" -c "$md/src/md5.c" -o "$work/build-libmd/md5.o" &&
 emar rcs "$prefix/lib/libmd.a" "$work/build-libmd/md5.o" &&
 cp "$md/include/md5.h" "$prefix/include/md5.h") >"$work/libmd.log" 2>&1 || {
  cat "$work/libmd.log" >&2; say "libmd failed"; exit 1; }

printf '%s\n' "emscripten $emver" "${versions[@]}" >"$prefix/VERSIONS"
touch "$prefix/.complete"
rm -rf "$work"
# Older prefixes from other versions are of no further use.
find "$cache" -maxdepth 1 -name 'libs-*' ! -name "libs-$key" -exec rm -rf {} + 2>/dev/null || true
say "built in $(( $(date +%s) - start )) s"
echo "$prefix"
