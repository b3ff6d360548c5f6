#!/usr/bin/env bash
# Runs the Windows benchmarks in the fresh prefix of tests/wine-run.sh --shell, with Wine's window
# management off: with no window manager on the display, Wine otherwise waits about 2 s at every
# window it hides, which would swamp the showings measured.
#   tests/wine-run.sh --shell bench/run_win_bench.sh build/i686/win_bench.exe [--soak]
set -u
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wine "$@"
