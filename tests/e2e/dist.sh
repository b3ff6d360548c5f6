#!/usr/bin/env bash
# The package as a Windows user gets it: makes the zip with tools/make_dist.sh, unpacks it into a
# folder with a blank in its name, checks what it holds, and starts the program from that folder:
# the strip shows, a close request ends it and its settings are stored. Run by tests/wine-run.sh
# --shell, which sets WINEPREFIX and DISPLAY.
#   dist.sh WIN32_BUILD E2E_TESTS_EXE [WIN64_BUILD]   (the 64-bit build is packed when it is there)
set -u
win32=$1
e2e=$2
win64=${3:-}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "$win64" ] && [ ! -f "$win64/morvane.exe" ] && {
    echo "dist: no 64-bit program in $win64; packing without it"
    win64=
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "dist: $*" >&2; exit 1; }

zip=$("$source_dir/tools/make_dist.sh" "$work/out" "$win32" $win64) || fail "make_dist failed"
version=$(sed -n 's/^#define MORVANE_VERSION "\(.*\)"$/\1/p' "$source_dir/resources/version.h")
[ "$(basename "$zip")" = "morvane-$version.zip" ] || fail "unexpected name $zip"

# Exactly the expected files, in one folder named after the product and version.
top=Morvane-$version
expected=("$top/" "$top/README.txt" "$top/morvane-scheme.exe" "$top/morvane.exe")
[ -n "$win64" ] && expected+=("$top/morvane-x64.exe")
if [ -f "$source_dir/docs/schemes.md" ]; then
    expected+=("$top/schemes.md")
    # The guide's pictures beside it.
    if [ -d "$source_dir/docs/images" ]; then
        expected+=("$top/images/")
        for image in "$source_dir"/docs/images/*; do expected+=("$top/images/$(basename "$image")"); done
    fi
fi
if [ -d "$source_dir/schemes" ]; then
    while IFS= read -r path; do
        [ -d "$source_dir/$path" ] && path+=/
        expected+=("$top/$path")
    done < <(cd "$source_dir" && find schemes)
fi
diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) <(unzip -Z1 "$zip" | LC_ALL=C sort) ||
    fail "the zip does not hold what it should (- expected, + found)"

unpacked="$work/My Programs"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked" || fail "unzip failed"
dir="$unpacked/$top"
cmp "$dir/morvane.exe" "$win32/morvane.exe" || fail "morvane.exe is not the built program"
if [ -n "$win64" ]; then
    cmp "$dir/morvane-x64.exe" "$win64/morvane.exe" || fail "morvane-x64.exe is not the 64-bit build"
    # A PE file for x86-64: machine 0x8664 after the "PE\0\0" signature.
    pe=$(od -An -tu4 -j60 -N4 "$dir/morvane-x64.exe" | tr -d ' ')
    [ "$(od -An -tx1 -j"$pe" -N6 "$dir/morvane-x64.exe" | tr -d ' ')" = 504500006486 ] ||
        fail "morvane-x64.exe is not a 64-bit program"
fi

# The read-me: Windows line ends; where the settings live and how to remove them.
readme="$dir/README.txt"
[ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] || fail "README.txt has Unix line ends"
grep -qF 'HKEY_CURRENT_USER\Software\Velquist\Morvane' "$readme" || fail "README.txt: no settings key"
grep -qF 'reg delete HKCU\Software\Velquist\Morvane' "$readme" || fail "README.txt: no removal"
grep -qF "Morvane $version" "$readme" || fail "README.txt: no version"
if [ -f "$dir/schemes.md" ]; then
    # Every picture the guide shows is in the package, where its link points.
    while IFS= read -r image; do
        [ -f "$dir/$image" ] || fail "schemes.md shows $image, which the zip lacks"
    done < <(grep -o '](images/[^)]*)' "$dir/schemes.md" | sed 's/^](//; s/)$//')
fi

cd "$dir"
# The scheme tool runs from the folder and finds a sample scheme valid (exit code 0).
if [ -d schemes ]; then
    out=$(wine morvane-scheme.exe check 'schemes\' capsule 2>&1) ||
        fail "morvane-scheme.exe check of a sample scheme: $(tr -d '\r' <<<"$out")"
else
    out=$(wine morvane-scheme.exe --help 2>&1) || fail "morvane-scheme.exe --help: $out"
fi

# The program, started in its folder as Explorer starts it, shows the strip and ends on a close
# request, its settings stored. The output goes to a file: the program keeps the handles open.
log="$work/e2e.log"
wine "$e2e" --gtest_also_run_disabled_tests --gtest_filter=Dist.DISABLED_StartsFromItsFolder \
    --morvane="$dir/morvane.exe" >"$log" 2>&1
rc=$?
cat "$log"
[ $rc -eq 0 ] && grep -q 'PASSED.*1 test' "$log" || fail "the unpacked program did not run as it should"
echo "dist: $(basename "$zip") holds ${#expected[@]} entries; its program ran from $dir"
