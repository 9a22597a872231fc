#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer + UndefinedBehaviorSanitizer and
# runs it headless (build folder build-asan/), then builds the unit and host
# tests with ThreadSanitizer (build-tsan/) and runs the state tests in which
# saving and restoring race with edits, and the raw VST3 host's tables. Not
# part of CI; run it by hand. Any report fails the run; leaks are reported
# too, except the pending Timer::callAfterDelay callbacks that JUCE still
# holds at exit (scripts/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-3}
asan=${ASAN_BUILD_DIR:-build-asan}
tsan=${TSAN_BUILD_DIR:-build-tsan}

# Also in effect while the build lists the tests of each executable.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0:strict_string_checks=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# The plug-in files carry the sanitizer too; the executables that load them
# (QoHostTests) bring its runtime. Ardour, the Windows build and the
# allocation test (it replaces malloc) stay out. Light optimisation and line
# tables only: the build is long enough as it is.
opt="-O1 -g1 -DNDEBUG"
# UBSan reports stay recoverable so that scripts/ubsan.supp can name the one
# known report inside JUCE; halt_on_error stops at any other.
# Without the vptr check: the unit tests link the host notifier, whose casts
# to the VST3 SDK's edit controller would need that class's type
# information, which only the plug-in files link.
flags="-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer"
cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$opt" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$opt" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$asan" -j "$jobs" --target QoUnitTests QoHostTests QoDisplayTests

unset DISPLAY
ctest --test-dir "$asan" --output-on-failure -j "$jobs" -LE "display|ardour" -E "_NOT_BUILT"
xvfb-run -a ctest --test-dir "$asan" --output-on-failure -L display -E "_NOT_BUILT"

flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$opt" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$opt" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=thread"
cmake --build "$tsan" -j "$jobs" --target QoUnitTests QoHostTests

"$tsan/tests/QoUnitTests" --gtest_filter='StateRace.*:StatePluginState.RestoreFromAnotherThread*'
# The raw VST3 host's orders of edit-controller and process calls, and its
# restores while process calls switch snapshots, with the plug-in file
# instrumented too.
"$tsan/tests/QoHostTests" --gtest_filter='HostSyncRaw*'
