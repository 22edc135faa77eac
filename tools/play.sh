#!/usr/bin/env bash
# Sets up the machine, builds, and starts the game from its installation folder build/install
# (the program, the generated content and the profile template, laid out by the build), passing
# every argument on to the program:
#
#   ./tools/play.sh                                                 in a window
#   ./tools/play.sh --headless --frames 300 --screenshot shot.png   on a machine without a display
#
# The files named after --screenshot and --input are found from the folder play.sh was started in.
# Until the program itself is built, the drawing demo runs instead and writes its scene to the
# --screenshot file (build/drawdemo.png when none is given).
set -euo pipefail
caller="$PWD"
cd "$(dirname "$0")/.."
./tools/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)"

args=()
screenshot=""
file_follows=""
for arg in "$@"; do
  if [ -n "$file_follows" ]; then
    case "$arg" in /*) ;; *) arg="$caller/$arg" ;; esac
    [ "$file_follows" = "--screenshot" ] && screenshot="$arg"
    file_follows=""
  else
    case "$arg" in --screenshot|--input) file_follows="$arg" ;; esac
  fi
  args+=("$arg")
done

if [ -x build/install/velmora ]; then
  # The program reads its start-up files from the folder it is started in.
  cd build/install
  exec ./velmora "${args[@]}"
fi
if [ -x build/tools/drawdemo/drawdemo ]; then
  exec build/tools/drawdemo/drawdemo "${screenshot:-build/drawdemo.png}"
fi
echo "play.sh: neither build/install/velmora nor the drawing demo has been built" >&2
exit 1
