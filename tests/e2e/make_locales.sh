#!/usr/bin/env bash
# Makes the locales the language tests start the program in, without root: each one compiled
# from Debian's locale sources (the package locales) into a folder of its own, which LOCPATH then
# names. One already made is kept.
#   make_locales.sh FOLDER NAME...   (NAME such as de_DE: the locale NAME.UTF-8 is made)
set -u
folder=$1
shift
mkdir -p "$folder" || exit 1
for name in "$@"; do
    [ -f "$folder/$name.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ] && continue
    # localedef warns about what it fills in on its own and still writes the locale (exit 1).
    localedef -i "$name" -f UTF-8 "$folder/$name.UTF-8" >/dev/null 2>&1
    [ -f "$folder/$name.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ] ||
        { echo "make_locales: could not make $name.UTF-8 (is the package locales installed?)" >&2; exit 1; }
done
