#!/usr/bin/env bash
# Fails when a C or C++ source of the project is not laid out as .clang-format says, and names it.
# Every tracked source is checked (a second or two): the changed ones are among them.
# The sources are laid out with clang-format 14 (Debian 12's). Other versions break some lines
# differently, so with another one the check says that it skipped and why, and never blocks the
# suites; CI runs on Debian 12 and checks. CLANG_FORMAT names another binary.
set -eu
cd "$(dirname "$0")/.."
readonly layout_major=14
clang_format=${CLANG_FORMAT:-clang-format}
version=$("$clang_format" --version 2>/dev/null | grep -o 'version [0-9][0-9]*' | head -n1 || true)
major=${version#version }
if [ "$major" != "$layout_major" ]; then
    if [ -n "$major" ]; then
        echo "format: skipped: the sources are laid out with clang-format $layout_major," \
             "which other versions lay out otherwise, and $clang_format is version $major"
    else
        echo "format: skipped: no clang-format ($clang_format) to check the layout with"
    fi
    exit 0
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
else
    mapfile -t files < <(find app base bench components dialogs program resources tests toolkit tools \
                             -name '*.cpp' -o -name '*.h' -o -name '*.c')
fi
if ! "$clang_format" --dry-run --Werror "${files[@]}"; then
    echo "format: run clang-format -i on the files above" >&2
    exit 1
fi
echo "format: ${#files[@]} sources laid out as .clang-format says"
