#!/usr/bin/env bash
# Plays the whole course of build/install with the player tool (eight at a time): the fifty story
# levels, the ten puzzle stages (50 to 59) and the ten memory-training stages (60 to 69), and
# prints the results as the table of docs/levels.md: what each level brings (what its new-feature
# box showed), won or lost, seconds used and left, score, moves and the bonuses set off. With
# --docs it writes the table into docs/levels.md in place of the one there.
#
#   ./tools/play_course.sh [--docs] [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
docs=0
if [ "${1:-}" = "--docs" ]; then
  docs=1
  shift
fi
build="${1:-build}"
player="$build/tools/player/player"
[ -x "$player" ] || { echo "play_course: build $player first" >&2; exit 1; }
results="$(seq 0 69 | xargs -P 8 -I{} "$player" "$build/install" {} || true)"

# "level N won time T s left L s score S moves M ghosts G hints H task X bonuses B brings WHAT..."
table() {
  echo "| level | brings | result | time used | time left | score | moves | bonuses set off |"
  echo "|---|---|---|---|---|---|---|---|"
  sort -n -k2 <<<"$results" | awk '
    function named(what,   p) {
      if (what == "-") return ""
      if (what == "stone") return "stones"
      if (what ~ /^chain_/) return "chained bricks"
      if (what ~ /^brick_/) return "a fifth gem"
      if (what ~ /^active_/) {
        split(what, p, "_")
        return (p[3] == 0 ? "the " : "") colours[p[2]] " artifact" (p[3] > 0 ? ", level " p[3] + 1 : "")
      }
      return what
    }
    BEGIN { split("green orange red blue violet white gold", c, " "); for (i = 1; i <= 7; ++i) colours[i - 1] = c[i] }
    {
      what = $23
      for (i = 24; i <= NF; ++i) what = what " " $i
      printf "| %s | %s | %s | %s s | %s s | %s | %s | %s |\n", $2, named(what), $3, $5, $8, $11, $13, $21
    }'
}

if [ "$docs" = 1 ]; then
  # The table stands between the lines "<!-- course table -->" and "<!-- end of course table -->".
  table > "$build/course_table.md"
  awk -v table="$build/course_table.md" '
    /^<!-- end of course table -->$/ { skipping = 0 }
    !skipping { print }
    /^<!-- course table -->$/ { while ((getline line < table) > 0) print line; skipping = 1 }' docs/levels.md > "$build/levels.md"
  mv "$build/levels.md" docs/levels.md
else
  table
fi
