#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, SDL2_mixer,
# SDL2_ttf with FreeType, SQLite, Box2D) as static WebAssembly libraries from
# the distribution's source packages. Sources are fetched once into
# $WEB_BUILD/src; each library is built once into $WEB_BUILD/prefix (a stamp
# file per library), so later runs reuse them. Libraries that do not need one
# another are built side by side; each one's output is in $WEB_BUILD/deps/NAME.log.
#   web/build-deps.sh WEB_BUILD [JOBS] [LIBRARY...]   (default: all of them)
set -euo pipefail
out=$(realpath -m "$1")
jobs=${2:-4}
shift 2 || shift $#
src=$out/src
prefix=$out/prefix
mkdir -p "$src" "$prefix" "$out/deps"

# One source package, unpacked once: its orig tarball, without the packaging.
unpack() {  # package dir-glob
  local pkg=$1 glob=$2
  if ! compgen -G "$src/$glob/" > /dev/null; then
    if ! compgen -G "$src/${pkg}_*.orig.tar.*" > /dev/null; then
      (cd "$src" && apt-get source --download-only "$pkg" > "$out/deps/$pkg.fetch.log" 2>&1) ||
        { cat "$out/deps/$pkg.fetch.log"; return 1; }
    fi
    local tarball
    tarball=$(ls "$src/${pkg}"_*.orig.tar.* | grep -v -e '\.asc$' -e 'orig-' | head -n 1)
    tar -xf "$tarball" -C "$src"
  fi
  compgen -G "$src/$glob/" | head -n 1
}

# A CMake project built for the browser and installed into the prefix.
cmake_lib() {  # name source-dir cmake-options...
  local name=$1 dir=$2
  shift 2
  rm -rf "$out/deps/$name"
  emcmake cmake -S "$dir" -B "$out/deps/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$out/deps/$name" -j "$jobs" &&
    cmake --install "$out/deps/$name"
}

build_sdl2() {
  local d
  d=$(unpack libsdl2 'SDL2-2*')
  cmake_lib sdl2 "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}
build_freetype() {
  local d
  d=$(unpack freetype 'freetype-2*')
  # Its POSIX file access declares open() only through this header.
  cmake_lib freetype "$d" "-DCMAKE_C_FLAGS=-include fcntl.h -include unistd.h" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_box2d() {
  local d
  d=$(unpack box2d 'box2d-2*')
  cmake_lib box2d "$d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
# PNG through the library's own reader and writer: no libpng, no zlib.
build_sdl2_image() {
  local d
  d=$(unpack libsdl2-image 'SDL2_image-2*')
  cmake_lib sdl2_image "$d" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_GIF=OFF
}
# The game's sounds are WAV files: no other format.
build_sdl2_mixer() {
  local d
  d=$(unpack libsdl2-mixer 'SDL2_mixer-2*')
  cmake_lib sdl2_mixer "$d" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
}
build_sdl2_ttf() {
  local d
  d=$(unpack libsdl2-ttf 'SDL2_ttf-2*')
  cmake_lib sdl2_ttf "$d" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
}
# SQLite: the source tree makes its one-file form with a native build (tclsh),
# which is then compiled for the browser. No write-ahead journal: the
# browser's file system has no shared memory.
build_sqlite() {
  local d b=$out/deps/sqlite
  d=$(unpack sqlite3 'sqlite3-3*')
  mkdir -p "$b" "$prefix/lib" "$prefix/include"
  if [ ! -f "$b/sqlite3.c" ]; then
    (cd "$b" && "$d/configure" --disable-tcl && make -j "$jobs" sqlite3.c) || return 1
  fi
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0 &&
    rm -f "$prefix/lib/libsqlite3.a" &&
    emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o" &&
    cp "$b/sqlite3.h" "$prefix/include/"
}

# Each library once, its output in a log; the log's end is shown when it fails.
want=("$@")
wanted() {
  [ ${#want[@]} = 0 ] && return 0
  local w
  for w in "${want[@]}"; do [ "$w" = "$1" ] && return 0; done
  return 1
}
one() {
  local name=$1
  wanted "$name" || return 0
  [ -f "$prefix/.$name.done" ] && return 0
  local start=$SECONDS
  if "build_$name" > "$out/deps/$name.log" 2>&1; then
    touch "$prefix/.$name.done"
    echo "built $name for the browser in $((SECONDS - start)) s"
  else
    tail -n 40 "$out/deps/$name.log"
    echo "building $name for the browser failed; its output is in $out/deps/$name.log"
    return 1
  fi
}
# Side by side: those of a stage do not need one another.
stage() {
  local pids=() name ok=0
  for name in "$@"; do
    one "$name" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || ok=1; done
  return $ok
}
# The source packages are fetched one at a time (apt-get locks its lists).
for pkg in libsdl2:'SDL2-2*' freetype:'freetype-2*' box2d:'box2d-2*' sqlite3:'sqlite3-3*' \
           libsdl2-image:'SDL2_image-2*' libsdl2-mixer:'SDL2_mixer-2*' libsdl2-ttf:'SDL2_ttf-2*'; do
  unpack "${pkg%%:*}" "${pkg#*:}" > /dev/null
done
# nlohmann's JSON is header-only: the distribution's copy, beside the others.
mkdir -p "$prefix/include"
[ -d "$prefix/include/nlohmann" ] || cp -r /usr/include/nlohmann "$prefix/include/"
stage sdl2 freetype box2d sqlite
stage sdl2_image sdl2_mixer sdl2_ttf
echo "the browser's libraries are in $prefix"
