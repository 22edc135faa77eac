#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the sanitizers (in build-fuzz/) and runs each
# for a bounded time, default 30 seconds, on a scratch copy of its seed corpus in tests/fuzz/.
# The targets run side by side, each in three worker processes, so the run takes the time of one.
# A crash, a leak or a sanitizer report fails the run and leaves the input in build-fuzz/ (and the
# target's output in build-fuzz/<target>.log).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
seconds="${1:-30}"
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
targets=(xml_config_fuzz particle_system_fuzz)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
pids=()
for target in "${targets[@]}"; do
  seeds="tests/fuzz/${target%_fuzz}"
  corpus="$scratch/$target"
  mkdir "$corpus"
  cp "$seeds"/* "$corpus"/
  dict=()
  [ -f "$seeds.dict" ] && dict=(-dict="$seeds.dict")
  echo "fuzzing $target for ${seconds}s"
  "$build/tests/$target" "$corpus" "${dict[@]}" -fork=3 -max_total_time="$seconds" -max_len=65536 \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/$target-" \
    >"$build/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${targets[$i]}: $(grep -a '^#[0-9]*: cov:' "$build/${targets[$i]}.log" | tail -n 1 || true)"
  else
    echo "${targets[$i]} failed:"
    tail -n 40 "$build/${targets[$i]}.log"
    failed=1
  fi
done
exit "$failed"
