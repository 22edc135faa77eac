#!/usr/bin/env bash
# Plays all fifty story levels of build/install with the player tool (eight at a time) and prints
# the results as the table of the README: won or lost, seconds used and left, score.
#
#   ./tools/play_course.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
player="$build/tools/player/player"
[ -x "$player" ] || { echo "play_course: build $player first" >&2; exit 1; }
results="$(seq 0 49 | xargs -P 8 -I{} "$player" "$build/install" {} || true)"
echo "| level | result | time used | time left | score | moves |"
echo "|---|---|---|---|---|---|"
# "level N won time T s left L s score S moves M"
sort -n -k2 <<<"$results" | awk '{ printf "| %s | %s | %s s | %s s | %s | %s |\n", $2, $3, $5, $8, $11, $13 }'
