#!/usr/bin/env bash
# Starts Morvane under Wine, on the user's display or, when there is none, on a private Xvfb
# display. Ctrl+C closes it as a user would (a close request, so that it stores its settings), then
# stops what this script started: the private display and the Wine prefix's server.
#   run.sh MORVANE_EXE CLOSE_EXE   (make run)
#   run.sh --screenshot            (make screenshot: the private display into build/screenshot.png)
# Wine runs in WINEPREFIX when it is set, else in a prefix of this build, build/wine, which keeps
# the settings from one run to the next.
set -u
build=$(cd "$(dirname "$0")/.." && pwd)/build
display_file=$build/run-display  # the private display's name while a run is on
screenshot=$build/screenshot.png

say() { echo "run: $*"; }

take_screenshot() {  # DISPLAY
    if import -display "$1" -window root "$screenshot" 2>/dev/null; then
        say "the screen of display $1 is in ${screenshot#"$(pwd)"/}"
    else
        say "could not take a screenshot of display $1" >&2
    fi
}

if [ "${1:-}" = --screenshot ]; then
    if [ ! -s "$display_file" ]; then
        echo "screenshot: no \`make run\` on a private display is running" >&2
        exit 1
    fi
    take_screenshot "$(cat "$display_file")"
    exit 0
fi

exe=$1
close_exe=$2
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts when the prefix is made, and no menu entries for the desktop.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winemenubuilder.exe=d"}
own_prefix=
if [ -z "${WINEPREFIX:-}" ]; then
    export WINEPREFIX=$build/wine
    own_prefix=1
fi

xvfb_pid=
wine_pid=
tmp=$(mktemp -d)

stop_display() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    fi
    rm -f "$display_file"
    rm -rf "$tmp"
}

# Waits until the prefix's server has ended with its last program; a prefix of our own has nothing
# else running and is stopped if it lingers.
stop_wine() {
    if ! timeout 15 wineserver -w 2>/dev/null && [ -n "$own_prefix" ]; then
        wineserver -k 2>/dev/null
    fi
}

# Ctrl+C (or the terminal going away): the close request, then a wait for the end. A second
# Ctrl+C, or a program that does not end, stops it without storing its settings.
closing=
close_program() {
    if [ -n "$closing" ]; then
        say "stopping Morvane without storing its settings"
        kill "$wine_pid" 2>/dev/null
        wineserver -k 2>/dev/null
        return
    fi
    closing=1
    echo
    say "closing Morvane (it stores its settings)..."
    wine "$close_exe" 2>/dev/null
    for _ in $(seq 300); do
        kill -0 "$wine_pid" 2>/dev/null || return
        sleep 0.1
    done
    say "Morvane did not close within 30 s; stopping it (its settings are not stored)"
    kill "$wine_pid" 2>/dev/null
    wineserver -k 2>/dev/null
}
trap close_program INT TERM HUP

if [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display number and writes it to the given descriptor. It runs in a session
    # of its own, so that Ctrl+C reaches only this script.
    exec 3<>"$tmp/display"
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$tmp/display" ] && break
        sleep 0.1
    done
    exec 3>&-
    [ -s "$tmp/display" ] || { say "Xvfb did not start" >&2; stop_display; exit 1; }
    export DISPLAY=":$(head -n1 "$tmp/display")"
    echo "$DISPLAY" >"$display_file"
fi

if [ ! -d "$WINEPREFIX" ]; then
    say "making the Wine prefix ${WINEPREFIX#"$(pwd)"/} (once; it keeps Morvane's settings)"
    wineboot -i >/dev/null 2>&1
fi

# A first run lists the sample schemes in the preferences dialog: with nothing stored yet, the
# schemes folder is the project's schemes/ (a prefix ending with a backslash, as the program keeps it).
key='HKCU\Software\Velquist\Morvane'
schemes=$(cd "$(dirname "$0")/../schemes" 2>/dev/null && pwd)
if [ -n "$schemes" ] && ! wine reg query "$key" >/dev/null 2>&1; then
    folder=$(winepath -w "$schemes/" 2>/dev/null)
    [ -n "$folder" ] && wine reg add "$key" /v Dir /t REG_SZ /d "$folder" /f >/dev/null 2>&1 &&
        say "first run: the schemes folder is $folder (the sample schemes)"
fi

# SCHEME=NAME: start with that sample scheme, chosen as Preferences... would choose it.
if [ -n "${SCHEME:-}" ]; then
    if [ -n "$schemes" ] && [ -f "$schemes/$SCHEME/back.bmp" ]; then
        folder=$(winepath -w "$schemes/" 2>/dev/null)
        wine reg add "$key" /v Dir /t REG_SZ /d "$folder" /f >/dev/null 2>&1 &&
            wine reg add "$key" /v Scheme /t REG_SZ /d "$SCHEME" /f >/dev/null 2>&1 &&
            say "the scheme is $SCHEME, from $folder"
    else
        say "no sample scheme $SCHEME in schemes/; the stored scheme is kept" >&2
    fi
fi

# The program in a session of its own as well: Ctrl+C becomes a close request, not a kill.
setsid wine "$exe" &
wine_pid=$!

if [ -n "$xvfb_pid" ]; then
    say "there is no display here, so Morvane runs on a private X display ($DISPLAY) that"
    say "nobody sees. To look at it, press Enter here or run \`make screenshot\` in another"
    say "terminal: either writes build/screenshot.png. Ctrl+C closes Morvane and the display."
else
    say "Morvane runs on display $DISPLAY. Ctrl+C here closes it, as Quit in its menu does."
fi

# Until the program ends (Quit, Ctrl+C): Enter takes a screenshot of the private display.
while kill -0 "$wine_pid" 2>/dev/null; do
    if [ -n "$xvfb_pid" ] && [ -t 0 ] && [ -z "$closing" ]; then
        read -r -t 1 _ && take_screenshot "$DISPLAY"
    else
        sleep 0.2
    fi
done
wait "$wine_pid" 2>/dev/null
trap '' INT TERM HUP
stop_wine
stop_display
say "Morvane has ended. Its settings: HKEY_CURRENT_USER\\Software\\Velquist\\Morvane in the Wine"
say "prefix ${WINEPREFIX#"$(pwd)"/}; to read them:"
say "  WINEDEBUG=-all WINEPREFIX=\"$WINEPREFIX\" wine reg query 'HKCU\\Software\\Velquist\\Morvane'"
