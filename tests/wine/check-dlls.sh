#!/usr/bin/env bash
# Checks the Windows plug-in DLLs with the MinGW objdump: each exports what
# hosts look for, and imports Windows system DLLs only (the compiler's runtime
# and the image libraries are linked in, so nothing has to ship beside them).
#   check-dlls.sh VST3-MODULE VST2-DLL
set -euo pipefail
objdump=x86_64-w64-mingw32-objdump
# Every DLL the plug-ins may import: Windows' own.
system_dlls=" advapi32.dll comctl32.dll comdlg32.dll crypt32.dll d2d1.dll dwmapi.dll dwrite.dll dxgi.dll
 gdi32.dll imm32.dll iphlpapi.dll kernel32.dll msvcrt.dll netapi32.dll ole32.dll oleaut32.dll opengl32.dll
 rpcrt4.dll setupapi.dll shell32.dll shlwapi.dll uiautomationcore.dll user32.dll userenv.dll uxtheme.dll
 version.dll winhttp.dll wininet.dll winmm.dll ws2_32.dll wsock32.dll "
system_dlls=$(tr '\n' ' ' <<<"$system_dlls")
status=0

check() {
    local file=$1; shift
    local dump exports imports
    if [ ! -f "$file" ]; then
        echo "FAIL: $file is missing"; status=1; return
    fi
    dump=$("$objdump" -p "$file")
    if ! grep -q "file format pei-x86-64" <<<"$dump"; then
        echo "FAIL: $file is no x64 PE file"; status=1
    fi
    exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^\t\[/ { print $NF } on && /^$/ { on = 0 }' <<<"$dump")
    for symbol in "$@"; do
        if grep -qx "$symbol" <<<"$exports"; then
            echo "ok: $(basename "$file") exports $symbol"
        else
            echo "FAIL: $(basename "$file") does not export $symbol"; status=1
        fi
    done
    imports=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$dump" | sort -u)
    echo "$(basename "$file") imports: $(echo $imports)"
    for dll in $imports; do
        case "$system_dlls" in
            *" $dll "*) ;;
            *) echo "FAIL: $(basename "$file") imports $dll, which is no Windows system DLL"; status=1 ;;
        esac
    done
}

check "$1" GetPluginFactory InitDll ExitDll
check "$2" VSTPluginMain
exit $status
