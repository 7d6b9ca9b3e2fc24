#!/usr/bin/env bash
# Installs what is needed, builds Wyndale and runs it from build/run, as a terminal runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWYNDALE_TESTS=OFF -DWYNDALE_BENCHMARKS=OFF
cmake --build build
cd build/run
exec ./wyndale "$@"
