#!/usr/bin/env bash
# Prints the shipped program's size beside the reference program's (bench/size_reference.cpp),
# both built the same way, their ratio against the budget, and each section of both, so that a
# change that grows the program shows where.
#   size_report.sh BUILD_DIR   (a Windows build, e.g. build/i686)
set -eu
dir=$1
program=$dir/morvane.exe
reference=$dir/size_reference.exe
# 1.66 before the accessible objects, 1.70 with them; 1.73 with the tray icon and the menu from the
# keyboard, the folder tree probing its rows as they are drawn, and names read as one line; 1.78
# with the seven other options (start with Windows, full screen, the warning, the tray's load,
# opacity and clicks through, the hot key, the portable file); 1.90 with the texts in nine more
# languages and the faces that have their letters.
budget=1.90
objdump=$(command -v i686-w64-mingw32-objdump || command -v objdump)
sections() {
    "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ { print $2, $3 }' |
        while read -r name hex; do echo "$name $((16#$hex))"; done
}
p=$(stat -c %s "$program")
r=$(stat -c %s "$reference")
rsrc=$(sections "$program" | awk '$1 == ".rsrc" { print $2 }')
awk -v p="$p" -v r="$r" -v rsrc="${rsrc:-0}" -v budget="$budget" 'BEGIN {
    printf "size: morvane.exe %d bytes (%.1f KB, of which resources %.1f KB) beside size_reference.exe %d bytes (%.1f KB): %.3f times (goal: at most %s)%s\n",
        p, p / 1024, rsrc / 1024, r, r / 1024, p / r, budget, (p / r > budget ? "   MISSED" : "")
}'
echo "  section        morvane.exe  size_reference.exe"
join -a 1 -a 2 -e 0 -o 0,1.2,2.2 <(sections "$program" | sort) <(sections "$reference" | sort) |
    awk '{ printf "  %-12s %12d %19d\n", $1, $2, $3 }'
