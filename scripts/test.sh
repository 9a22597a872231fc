#!/usr/bin/env bash
# Builds and runs the whole test suite (headless).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"
unset DISPLAY
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE display
if [ -n "$(ctest --test-dir "$build" -N -L display | grep 'Test *#' || true)" ]; then
    xvfb-run -a ctest --test-dir "$build" --output-on-failure -L display
fi
