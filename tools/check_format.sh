#!/usr/bin/env bash
# Fails when a C or C++ source of the project is not laid out as .clang-format says, and names it.
# Every tracked source is checked (a second or two): the changed ones are among them.
set -eu
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
else
    mapfile -t files < <(find app base bench components dialogs program resources tests toolkit tools \
                             -name '*.cpp' -o -name '*.h' -o -name '*.c')
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "format: run clang-format -i on the files above" >&2
    exit 1
fi
echo "format: ${#files[@]} sources laid out as .clang-format says"
