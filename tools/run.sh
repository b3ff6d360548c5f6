#!/usr/bin/env bash
# Starts Morvane under Wine: on the user's display, or on a private Xvfb when there is none.
set -u
exe=$1
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts when the prefix is made on the first run.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
    tmp=$(mktemp -d)
    exec 3<> "$tmp/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
    exec 3>&-
    export DISPLAY=":$(head -n1 "$tmp/display")"
    echo "run: no display found; Morvane runs on a private Xvfb display $DISPLAY (Ctrl+C stops it)"
    trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$tmp"' EXIT
fi
wine "$exe"
