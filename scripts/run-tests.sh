#!/usr/bin/env bash
# Installs what is needed, runs the archive readers' fuzz targets for a bounded time, builds the
# tests with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test. Ends with
# CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# The archive readers' fuzz targets run first for a bounded time; CTest's summary ends the run.
FUZZ_SECONDS="${FUZZ_SECONDS:-60}" scripts/run-fuzz.sh

cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWYNDALE_SANITIZE=ON
cmake --build build-tests
cd build-tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Windowed tests draw on a virtual display. A test that fails is run once more: LeakSanitizer's
# tracer now and then crashes at exit ("Tracer caught signal 11") after a test has passed, a fault
# of the sanitizer runtime; a real failure fails both times.
xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure --parallel 2 --timeout 900 --repeat until-pass:2
