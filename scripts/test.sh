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

# The Windows x64 plug-ins under Wine: their DLLs, the VST3 through the host
# tests built for Windows and the VST2 through a bare probe, with the notes
# the Linux build's host tests play in this run as the reference.
BUILD_DIR=$build bash scripts/build-windows.sh --with-tests
ctest --test-dir "${WIN_BUILD_DIR:-build-win64}" --output-on-failure -L wine
