#!/usr/bin/env bash
# Cross-builds the Windows x64 plug-ins with Debian's MinGW-w64 into their own
# build folder (build-win64 unless WIN_BUILD_DIR says otherwise):
#   build-win64/windows-x64/QO-KTR2 free(x64).vst3   (VST3 bundle, Contents/x86_64-win/)
#   build-win64/windows-x64/QO-KTR2 free(x64).dll    (VST2)
# With --with-tests it also builds the test programs that scripts/test.sh runs
# under Wine.
# The static libpng and libjpeg the Windows build links are built once from
# Debian's source packages (fetched through a private apt state: the system's
# apt configuration is left alone) and reused by later runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${WIN_BUILD_DIR:-build-win64}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${QO_JOBS:-$(nproc)}
toolchain=$root/platform/windows/mingw-w64-x86_64.cmake
deps=$build/deps
prefix=$deps/prefix

command -v x86_64-w64-mingw32-g++-posix >/dev/null || {
    echo "MinGW-w64 is missing: run scripts/install.sh first" >&2
    exit 1
}

# --- libjpeg-turbo and libpng, static, from Debian's source packages ---------
fetch_sources() {
    local codename uri keyring apt=$deps/apt
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    # The machine's own Debian archive, as apt knows it.
    uri=$(apt-cache policy | awk -v s="$codename/main" '$3 == s && $2 ~ /^https?:/ { print $2; exit }')
    if [ -z "$uri" ]; then
        echo "No Debian archive for $codename/main in apt's sources (run apt-get update)" >&2
        exit 1
    fi
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$deps/src"
    echo "deb-src [signed-by=$keyring] $uri $codename main" > "$apt/sources.list"
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
                -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
                -o "Dir::State::status=/var/lib/dpkg/status" -o APT::Sandbox::User=root)
    apt-get "${opts[@]}" -qq update
    (cd "$deps/src" && apt-get "${opts[@]}" -qq source --download-only libjpeg-turbo libpng1.6)
    for dsc in "$deps"/src/*.dsc; do
        (cd "$deps/src" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
    done
}

build_dependencies() {
    local jpeg_src png_src
    rm -rf "$deps/src" "$deps/jpeg" "$deps/png" "$prefix"
    fetch_sources
    jpeg_src=$(find "$deps/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
    png_src=$(find "$deps/src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n1)

    cmake -S "$jpeg_src" -B "$deps/jpeg" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
        -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -Wno-dev >/dev/null
    cmake --build "$deps/jpeg" -j "$jobs" --target jpeg-static
    # The library and its headers only (the install step wants the tools too);
    # JUCE compiles its JPEG loader with the library's internal header as well.
    mkdir -p "$prefix/lib" "$prefix/include"
    cp "$deps/jpeg/libjpeg.a" "$prefix/lib/"
    cp "$deps/jpeg/jconfig.h" "$jpeg_src/jpeglib.h" "$jpeg_src/jmorecfg.h" "$jpeg_src/jerror.h" \
       "$jpeg_src/jpegint.h" "$prefix/include/"
    # jconfig.h leaves out its `boolean` when <rpcndr.h> was read first; JUCE reads
    # <jpeglib.h> in its own namespace after <windows.h>, where that breaks the
    # build. Declare it always, as the library was built.
    sed -i '/^#ifndef __RPCNDR_H__/,/^#endif/c\typedef unsigned char boolean;' "$prefix/include/jconfig.h"

    cmake -S "$png_src" -B "$deps/png" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
        -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include >/dev/null
    cmake --build "$deps/png" -j "$jobs"
    cmake --install "$deps/png" >/dev/null
}

if [ ! -f "$prefix/lib/libjpeg.a" ] || [ ! -f "$prefix/lib/libpng16.a" ]; then
    build_dependencies
fi

# --- the plug-ins and the Wine test programs ---------------------------------
# The Wine tests compare against the Linux build's own hosting test program.
linux_build=$(realpath -m "${BUILD_DIR:-build}")
cmake -S platform/windows -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQO_WIN_DEPS="$prefix" \
    -DQO_LINUX_BUILD_DIR="$linux_build" >/dev/null
if [ "${1:-}" = "--with-tests" ]; then
    cmake --build "$build" -j "$jobs"
else
    cmake --build "$build" -j "$jobs" --target QoWindowsPlugins
fi
echo "Windows x64 plug-ins: $build/windows-x64/"
