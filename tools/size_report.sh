#!/usr/bin/env bash
# Prints the shipped program's size beside the reference program's (bench/size_reference.cpp),
# both built the same way, and their ratio; the goal is at most 1.15 times.
#   size_report.sh BUILD_DIR   (a Windows build, e.g. build/i686)
set -eu
dir=$1
program=$dir/morvane.exe
reference=$dir/size_reference.exe
p=$(stat -c %s "$program")
r=$(stat -c %s "$reference")
# The resource section (icons, manifest, version information, pictures) apart from the code.
objdump=$(command -v i686-w64-mingw32-objdump || command -v objdump)
rsrc_hex=$("$objdump" -h "$program" | awk '$2 == ".rsrc" { print $3 }')
rsrc=$((16#${rsrc_hex:-0}))
awk -v p="$p" -v r="$r" -v rsrc="$rsrc" 'BEGIN {
    printf "size: morvane.exe %d bytes (%.1f KB, of which resources %.1f KB) beside size_reference.exe %d bytes (%.1f KB): %.3f times (goal: at most 1.15)\n",
        p, p / 1024, rsrc / 1024, r, r / 1024, p / r
}'
