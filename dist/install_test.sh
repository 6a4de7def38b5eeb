#!/bin/sh
# Installs the build under a throwaway prefix, checks every file lands in its
# standard place, and runs the installed game from another folder: it finds
# its assets (its content check passes) and plays a few frames.
#   install_test.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > "$prefix/install.log"
for f in bin/burger-stall share/applications/io.karmaburger.BurgerStall.desktop \
         share/metainfo/io.karmaburger.BurgerStall.metainfo.xml share/burger-stall/assets/scene/main.json \
         share/burger-stall/assets/icon.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
for size in 16 32 48 64 128 256; do
  f=share/icons/hicolor/${size}x${size}/apps/burger-stall.png
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
cd /
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/burger-stall" --check-content
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/burger-stall" --headless --frames 60 --store "$prefix/store.sqlite"
echo "installed and ran from /"
