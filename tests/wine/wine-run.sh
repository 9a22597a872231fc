#!/usr/bin/env bash
# Runs the Windows test programs under Wine, headless, in a Wine prefix and a
# home folder of their own inside the given state folder.
#   wine-run.sh start STATE            fresh prefix (wineboot)
#   wine-run.sh run STATE PROGRAM ...  runs a Windows program
#   wine-run.sh stop STATE             stops the prefix's wineserver
set -euo pipefail
verb=$1
state=$(realpath -m "$2")
shift 2
export WINEPREFIX=$state/prefix HOME=$state/home WINEDEBUG=-all
# No Mono or Gecko: the tests need neither, and Wine must not go looking for them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY XDG_DOCUMENTS_DIR XDG_CONFIG_HOME XDG_DATA_HOME
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

case $verb in
    start)
        "$wineserver" -k 2>/dev/null || true
        rm -rf "$state"
        mkdir -p "$HOME"
        "$wine" wineboot -i
        # Without a display Wine creates no top-level windows, so the hidden
        # message windows through which JUCE posts its messages (one for the
        # test program, one for each loaded plug-in) would not exist: every
        # post then goes to the thread with no window, where the program's
        # loop takes it for its own and the plug-in's async updates and
        # timers never run. Wine's null display driver, chosen explicitly,
        # creates windows that are never shown.
        "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
        "$wineserver" -w
        ;;
    run)
        exec "$wine" "$@"
        ;;
    stop)
        "$wineserver" -k 2>/dev/null || true
        ;;
    *)
        echo "usage: $0 start|run|stop STATE [PROGRAM ARGS...]" >&2
        exit 2
        ;;
esac
