#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the sanitizers (in build-fuzz/) and runs each
# for a bounded time, default 30 seconds, on a scratch copy of its seed corpus in tests/fuzz/.
# A crash, a leak or a sanitizer report fails the run and leaves the input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
seconds="${1:-30}"
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
targets=(xml_config_fuzz particle_system_fuzz)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

for target in "${targets[@]}"; do
  seeds="tests/fuzz/${target%_fuzz}"
  corpus="$(mktemp -d)"
  trap 'rm -rf "$corpus"' EXIT
  cp "$seeds"/* "$corpus"/
  dict=()
  [ -f "$seeds.dict" ] && dict=(-dict="$seeds.dict")
  echo "fuzzing $target for ${seconds}s"
  "$build/tests/$target" "$corpus" "${dict[@]}" -max_total_time="$seconds" -max_len=65536 \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/$target-"
  rm -rf "$corpus"
  trap - EXIT
done
