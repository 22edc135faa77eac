#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program. Until the game itself stands, this runs the
# drawing demo, which writes its scene to build/drawdemo.png (pass another file name to change it).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)"
build/tools/drawdemo/drawdemo "${1:-build/drawdemo.png}"
