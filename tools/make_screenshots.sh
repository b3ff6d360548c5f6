#!/usr/bin/env bash
# Pictures of Morvane for the read-me, as PNG files: the strip with a sample scheme, its menu, the
# details window under the strip, the About box, the preferences dialog listing the samples and
# the tray icon's warning balloon; and the preferences dialog in German and in Japanese (prefs-de,
# prefs-ja) at 100 %, each chosen by the stored language.
# The program runs in a fresh Wine prefix on a private Xvfb (tests/wine-run.sh), with a window
# manager (openbox) when one is installed, on a plain blue desktop. tests/e2e/screenshots_helper.cpp
# drives it and asks for each picture, which this script takes from the X display with
# ImageMagick's import, cut to the window with a margin of desktop.
#   make_screenshots.sh MORVANE_EXE E2E_TESTS_EXE [OUT_DIR]   (make screenshots)
# OUT_DIR: docs/screenshots by default, docs/screenshots/200 with MORVANE_DPI=192 (the screen at
# 200 %; any other DPI: docs/screenshots/ and its percentage), also when given empty. SCHEME=NAME: the sample scheme
# (capsule by default).
# FRAMES=wm: the window manager draws the title bars instead of Wine.
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "screenshots: $*"; }
fail() { say "$*" >&2; exit 1; }

if [ "${1:-}" != --inside ]; then
    [ $# -ge 2 ] || fail "usage: make_screenshots.sh MORVANE_EXE E2E_TESTS_EXE [OUT_DIR]"
    for f in "$1" "$2"; do [ -f "$f" ] || fail "no $f"; done
    if ! command -v import >/dev/null || ! command -v convert >/dev/null; then
        fail "ImageMagick is missing"
    fi
    out=${3:-$source_dir/docs/screenshots}
    dpi=${MORVANE_DPI:-96}
    [ -n "${3:-}" ] || [ "$dpi" = 96 ] || out=$out/$((dpi * 100 / 96))
    mkdir -p "$out" || fail "cannot make $out"
    # The private display: the user's own has other windows on it. Its size is a 1024 x 768
    # screen at the DPI's scale, so that the tallest window fits on it at 200 % too.
    unset MORVANE_USE_DISPLAY
    export MORVANE_SCREEN=${MORVANE_SCREEN:-$((1024 * dpi / 96))x$((768 * dpi / 96))}
    exec "$source_dir/tests/wine-run.sh" --shell "$0" --inside "$(realpath "$1")" \
        "$(realpath "$2")" "$(realpath "$out")"
fi

# Inside tests/wine-run.sh: WINEPREFIX and DISPLAY are set.
morvane=$2
e2e=$3
out=$4
scheme=${SCHEME:-capsule}
desktop='#3a6ea5'
margin=14  # pixels of desktop around each picture
[ -d "$source_dir/schemes/$scheme" ] || fail "no sample scheme $scheme in schemes/"

work=$(mktemp -d)
wm_pid=
wine_pid=
cleanup() {
    [ -n "$wine_pid" ] && kill "$wine_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A window manager, so that windows are placed, activated and hidden as on a desktop (on a bare
# X display Wine waits two seconds at each hiding). Wine draws the frames itself, as the program
# asks for them (a close box only, a tool window's small caption), unless FRAMES=wm lets the
# window manager draw its own.
if command -v openbox >/dev/null; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    command -v xprop >/dev/null || sleep 1
    for _ in $(seq 100); do
        command -v xprop >/dev/null || break
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
else
    say "no openbox: the windows are shown without a window manager"
fi
if [ "${FRAMES:-wine}" != wm ] || [ -z "$wm_pid" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
fi
if command -v xsetroot >/dev/null; then
    xsetroot -solid "$desktop"
else
    say "no xsetroot: the desktop stays black"
    desktop='#000000'
fi

# Wine's own fonts, which Debian's Wine does not find by itself: the caption and menu font
# (Tahoma) and the glyphs of the caption buttons (Marlett), which would show as letters otherwise.
for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
    [ -f "/usr/share/wine/fonts/$font" ] && cp "/usr/share/wine/fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/"
done

# The sample schemes as a user keeps them, in a folder of drive C: a link to the project's
# schemes/, so that the pictures show the same folder name on every machine.
mkdir -p "$WINEPREFIX/drive_c/Morvane"
ln -sfn "$source_dir/schemes" "$WINEPREFIX/drive_c/Morvane/schemes"

# Answers the helper's requests until it ends: NAME.req holds the screen rectangle to picture. The
# display is taken whole, cut to that rectangle and a band of desktop around it, trimmed to what is
# not desktop there and given an even margin.
shots=$work/shots
mkdir "$shots"
log=$work/e2e.log
tests=2 pictures=6 filter='Screenshots.DISABLED_*'
if [ "${MORVANE_DPI:-96}" = 96 ]; then
    tests=3 pictures=8
else
    filter="$filter:-*InGermanAndJapanese"
fi
wine "$e2e" --gtest_also_run_disabled_tests --gtest_filter="$filter" \
    --morvane="$morvane" --shots="Z:${shots//\//\\}\\" --schemes='C:\Morvane\schemes\' \
    --scheme="$scheme" >"$log" 2>&1 &
wine_pid=$!
taken=()
answer() {
    local req name left top right bottom band=40
    for req in "$shots"/*.req; do
        [ -e "$req" ] || return 0
        name=$(basename "$req" .req)
        read -r left top right bottom <"$req"
        rm -f "$req"
        [ "$left" -lt "$band" ] && band=$left
        [ "$top" -lt "$band" ] && band=$top
        local x=$((left - band)) y=$((top - band))
        local w=$((right - left + 2 * band)) h=$((bottom - top + 2 * band))
        if import -window root "$work/screen.png" &&
            convert "$work/screen.png" -crop "${w}x${h}+${x}+${y}" +repage \
                -bordercolor "$desktop" -border 1 -trim +repage \
                -bordercolor "$desktop" -border "$margin" -strip \
                -define png:exclude-chunks=date,time "$out/$name.png"; then
            taken+=("$name")
            say "$name.png: $(identify -format '%wx%h' "$out/$name.png")"
        else
            say "could not take $name.png" >&2
        fi
        touch "$shots/$name.done"
    done
}
while kill -0 "$wine_pid" 2>/dev/null; do
    answer
    sleep 0.1
done
wait "$wine_pid"
rc=$?
wine_pid=
answer
if [ $rc -ne 0 ] || ! grep -q "PASSED.*$tests tests" "$log"; then
    cat "$log"
    fail "the program did not show everything as it should"
fi
[ ${#taken[@]} -eq "$pictures" ] || fail "only ${#taken[@]} pictures were taken: ${taken[*]}"
say "the pictures are in ${out#"$source_dir"/}"
