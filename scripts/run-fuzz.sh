#!/usr/bin/env bash
# Builds the archive readers' libFuzzer targets with clang (in build-fuzz) and runs each from its
# corpus in fuzz/corpus/ for a bounded time (FUZZ_SECONDS, 60 by default). Fails on any finding:
# a crash, a sanitizer report, a leak, an input that runs too long or takes too much memory.
# The kept corpus is not changed; new inputs go to a scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DWYNDALE_FUZZ=ON -DWYNDALE_TESTS=OFF \
  -DWYNDALE_BENCHMARKS=OFF -DWYNDALE_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz --target fuzz_rar fuzz_zip

mkdir -p build-fuzz/artifacts
for target in rar zip; do
  scratch="$(mktemp -d)"
  echo "Fuzzing the ${target} reader for ${seconds} s"
  status=0
  build-fuzz/fuzz/fuzz_${target} -max_total_time="${seconds}" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/${target}-" \
    "${scratch}" "fuzz/corpus/${target}" || status=$?
  rm -rf "${scratch}"
  if [ "${status}" -ne 0 ]; then
    echo "The ${target} reader's fuzz target found a problem (exit ${status}); see build-fuzz/artifacts/" >&2
    exit 1
  fi
done
echo "Fuzzing found nothing"
