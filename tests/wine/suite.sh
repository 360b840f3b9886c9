#!/bin/sh
# The Wine side of the Windows end-to-end suite, run by ctest as the fixture
# tests windows.start and windows.stop:
#
#   suite.sh start SOURCE_DIR WINDOWS_BUILD_DIR PREFIX...
#       brings the Windows executable and its helper up to date, then boots
#       each Wine prefix PREFIX the tests of the suite run in, all at once,
#       each with a persistent wineserver and one Windows process that lives
#       as long as the server (the helper hold_file, reading a pipe that
#       never ends), so that the prefix's own processes (services, the
#       desktop) start once: without it every run of the tool that needs
#       them starts and ends them again, which costs more than a second;
#   suite.sh stop SOURCE_DIR WINDOWS_BUILD_DIR PREFIX...
#       ends those servers and every Wine process of the prefixes.
#
# The environment (WINEDEBUG=-all, LC_ALL=C, no DISPLAY) comes from ctest.
# Whatever Wine starts writes to PREFIX.log, never to the pipe ctest reads:
# a helper process that inherited that pipe would keep ctest waiting for
# its end.
set -eu
action=$1 source=$2 build=$3
shift 3

boot() {
    export WINEPREFIX="$1"
    log="$1.log"
    # A server left over by an interrupted run is ended first.
    wineserver -k >/dev/null 2>&1 </dev/null || true
    mkdir -p "$1"
    : >"$log"
    wineserver -p >>"$log" 2>&1 </dev/null
    wine wineboot >>"$log" 2>&1 </dev/null
    # No key.lst survives from an earlier run.
    rm -rf "$1/drive_c/Program Files (x86)/Olverun/TarnuTN3270/key.lst"
    # The process that keeps the prefix up: its input is a pipe it holds
    # open itself, so it waits until the server ends it.
    rm -f "$1.keep"
    mkfifo "$1.keep"
    : >"$1/drive_c/rareduzuver-suite.keep"
    wine "$build/hold_file.exe" 'c:\rareduzuver-suite.keep' 0<>"$1.keep" >"$1.keeper" 2>>"$log" &
    waited=0
    until grep -q held "$1.keeper"; do
        if [ "$waited" -ge 600 ]; then
            echo "the process that keeps $1 up did not start: $(cat "$1.keeper")" >>"$log"
            return 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
}

case "$action" in
start)
    if [ ! -f "$build/CMakeCache.txt" ]; then
        (cd "$source" && cmake --preset windows)
    fi
    cmake --build "$build"
    started=$(date +%s)
    booting=
    for prefix in "$@"; do
        boot "$prefix" &
        booting="$booting $!"
    done
    failed=0
    for pid in $booting; do
        wait "$pid" || failed=1
    done
    if [ "$failed" != 0 ]; then
        echo "a Wine prefix did not boot: see the log beside it, PREFIX.log"
        exit 1
    fi
    echo "$# Wine prefixes booted in $(( $(date +%s) - started )) s"
    ;;
stop)
    for prefix in "$@"; do
        WINEPREFIX="$prefix" wineserver -k >>"$prefix.log" 2>&1 </dev/null || true
    done
    echo "Wine servers of $# prefixes stopped"
    ;;
*)
    echo "usage: suite.sh start|stop SOURCE_DIR WINDOWS_BUILD_DIR PREFIX..." >&2
    exit 2
    ;;
esac
