#!/usr/bin/env bash
# The strip's working set 3 s after its start at 200 % (192 DPI) beside 100 %, each the median of
# five launches in a prefix of its own at that DPI (make bench).
#   bench/dpi_working_set.sh LAUNCH_BENCH.EXE MORVANE.EXE
set -u
cd "$(dirname "$0")/.."
measure() {
    MORVANE_DPI=$1 tests/wine-run.sh --shell bench/run_win_bench.sh "$2" --working-set "$3" |
        awk '/^working set/ {print $3}'
}
at96=$(measure 96 "$1" "$2")
at192=$(measure 192 "$1" "$2")
if [ -z "$at96" ] || [ -z "$at192" ]; then
    echo "FAIL: the working set was not measured" >&2
    exit 1
fi
echo "Working set 3 s after the start at 200 % beside 100 % (median of 5 each)"
awk -v a="$at192" -v b="$at96" 'BEGIN {
    printf "  morvane.exe at 192 DPI %28.1f KB\n  morvane.exe at 96 DPI %29.1f KB\n  ratio %45.2f\n", a, b, a / b }'
