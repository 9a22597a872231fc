#!/usr/bin/env bash
# Installs the build dependencies (Debian 12), builds the plug-ins and installs
# them into ~/.vst3 and ~/.vst, then cross-builds the Windows x64 plug-ins into
# build-win64/windows-x64/. Run as root on a fresh machine, or as a user that
# already has the packages.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config juce-modules-source fst-dev libgtest-dev libbenchmark-dev xvfb xauth
          ardour  # ardour: the real host that the "ardour" tests drive headless
          # the Windows x64 cross build (scripts/build-windows.sh) and Wine to test it
          g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          mingw-w64-x86-64-dev libz-mingw-w64-dev wine64 dpkg-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target QoKtr2Free_VST3 QoKtr2Free_VST

art="$build/QoKtr2Free_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/QO-KTR2 free.vst3"
cp -R "$art/VST3/QO-KTR2 free.vst3" "$HOME/.vst3/"
cp "$art/VST/QO-KTR2 free.so" "$HOME/.vst/"
echo "Installed: $HOME/.vst3/QO-KTR2 free.vst3 and $HOME/.vst/QO-KTR2 free.so"

# The Windows x64 plug-ins, cross-built from the same sources.
bash scripts/build-windows.sh
