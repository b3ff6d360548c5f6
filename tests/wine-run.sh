#!/usr/bin/env bash
# Runs a Windows program (or, with --shell, a script) under Wine in a fresh prefix in a temporary
# folder, on a private Xvfb display. Stops its own wineserver and Xvfb when done.
#   wine-run.sh PROGRAM.exe [ARGS...]
#   wine-run.sh --shell SCRIPT [ARGS...]   (SCRIPT sees WINEPREFIX and DISPLAY)
# With MORVANE_DPI=N in the environment the prefix's screen is set to N DPI (HKCU\Control Panel\
# Desktop, LogPixels), which DPI-aware programs see as the system DPI.
# With MORVANE_WINE64=1 the prefix is a 64-bit one, run by Wine's 64-bit loader, for x86_64 programs;
# `wine` in a --shell script is that loader too.
# With MORVANE_SCREEN=WxH the private display is that large (1024x768 when unset).
# With MORVANE_UNMANAGED=1 Wine hands no window to a window manager (X11 Driver, Managed N): with
# none on the display, Wine otherwise waits 2 s for one at every window it hides.
set -u

work=$(mktemp -d "${TMPDIR:-/tmp}/morvane-wine.XXXXXX")
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
# Wine names Unix files in the locale's character set: UTF-8, so that any folder name works.
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb_pid=

cleanup() {
    wineserver -k >/dev/null 2>&1
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if [ "${MORVANE_USE_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display number and writes it to the given descriptor.
    exec 3<> "$work/display"
    Xvfb -displayfd 3 -screen 0 "${MORVANE_SCREEN:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    exec 3>&-
    [ -s "$work/display" ] || { echo "wine-run: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
fi

if [ "${MORVANE_WINE64:-0}" = 1 ]; then
    export WINELOADER=/usr/lib/wine/wine64 WINEARCH=win64
    [ -x "$WINELOADER" ] || { echo "wine-run: no 64-bit Wine ($WINELOADER)" >&2; exit 1; }
    wine() { "$WINELOADER" "$@"; }
    export -f wine
fi

# A prefix whose first boot did not finish (seen on a machine loaded with other Wine runs) holds
# no system files, and every program then fails to load kernel32.dll: such a boot is done again.
for attempt in 1 2 3; do
    wine wineboot -i >/dev/null 2>&1
    wineserver -w
    [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ] && break
    echo "wine-run: the prefix did not boot (attempt $attempt), booting it again" >&2
    wineserver -k >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
done
[ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ] ||
    { echo "wine-run: the prefix does not boot" >&2; exit 1; }
if [ "${MORVANE_UNMANAGED:-0}" = 1 ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
        { echo "wine-run: could not turn window management off" >&2; exit 1; }
fi
if [ -n "${MORVANE_DPI:-}" ]; then
    case "$MORVANE_DPI" in
    *[!0-9]*) echo "wine-run: MORVANE_DPI is not a number: $MORVANE_DPI" >&2; exit 1 ;;
    esac
    # Each program reads it as it starts: the running server needs no restart.
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$MORVANE_DPI" /f \
        >/dev/null 2>&1 || { echo "wine-run: could not set the DPI" >&2; exit 1; }
fi
wineserver -w

if [ "${1:-}" = --shell ]; then
    shift
    bash "$@"
else
    wine "$@"
fi
rc=$?
exit $rc
