#!/usr/bin/env bash
# tools/check_format.sh with a clang-format of another major version than the sources are laid out
# with: it says that it skipped and why, and succeeds, whatever that version would say of the
# layout. With the right version a fault in the layout still fails the check.
set -eu
check=$(cd "$(dirname "$0")/../.." && pwd)/tools/check_format.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fake() {  # a clang-format that prints version $1 and finds every file badly laid out
    printf '#!/bin/sh\n[ "$1" = --version ] && { echo "Debian clang-format version %s"; exit 0; }\nexit 1\n' \
        "$1" > "$work/clang-format-$1"
    chmod +x "$work/clang-format-$1"
}
fake 19.1.7
fake 14.0.6
out=$(CLANG_FORMAT="$work/clang-format-19.1.7" bash "$check") ||
    { echo "format check failed with version 19: $out" >&2; exit 1; }
case "$out" in
    *skipped*"version 19"*) ;;
    *) echo "format check with version 19 did not say it skipped: $out" >&2; exit 1 ;;
esac
if out=$(CLANG_FORMAT="$work/clang-format-14.0.6" bash "$check" 2>&1); then
    echo "format check passed a layout that version 14 refuses: $out" >&2
    exit 1
fi
echo "format check: skips on version 19, checks on version 14"
