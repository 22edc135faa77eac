#!/usr/bin/env bash
# Plays the whole course of build/install with the player tool (eight at a time): the fifty story
# levels, the ten puzzle stages (50 to 59) and the ten memory-training stages (60 to 69), and
# prints the results as the table of the README: won or lost, seconds used and left, score, moves.
#
#   ./tools/play_course.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
player="$build/tools/player/player"
[ -x "$player" ] || { echo "play_course: build $player first" >&2; exit 1; }
results="$(seq 0 69 | xargs -P 8 -I{} "$player" "$build/install" {} || true)"
echo "| level | result | time used | time left | score | moves |"
echo "|---|---|---|---|---|---|"
# "level N won time T s left L s score S moves M"
sort -n -k2 <<<"$results" | awk '{ printf "| %s | %s | %s s | %s s | %s | %s |\n", $2, $3, $5, $8, $11, $13 }'
