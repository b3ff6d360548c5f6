#!/usr/bin/env bash
# Session end: `wineboot -e` asks every program to end the session; the strip must store its
# settings and end. Run by tests/wine-run.sh --shell, which sets WINEPREFIX and DISPLAY.
#   session_end.sh MORVANE_EXE E2E_TESTS_EXE
set -u
morvane=$1
e2e=$2

# Runs one step of tests/e2e/session_helper.cpp; fails unless exactly that test ran and passed.
# Its output goes to a file: the program it starts keeps the standard handles open.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
step() {
    wine "$e2e" --gtest_also_run_disabled_tests --gtest_filter="SessionEnd.DISABLED_$1" \
        --morvane="$morvane" >"$log" 2>&1
    local rc=$?
    cat "$log"
    [ $rc -eq 0 ] && grep -q 'PASSED.*1 test' "$log"
}

step StartStrip || { echo "session_end: the strip did not start" >&2; exit 1; }
wineboot -e || echo "session_end: wineboot -e returned $?" >&2
# The helper reads the stored values itself: all sixteen, each as text.
step StripHasEndedAndStoredItsSettings || { echo "session_end: settings not stored at session end" >&2; exit 1; }
