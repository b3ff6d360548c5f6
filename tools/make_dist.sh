#!/usr/bin/env bash
# Packs what Windows users get into one zip file: the 32-bit program, the 64-bit one beside it as
# morvane-x64.exe, the scheme tool, the sample schemes and their guide with its pictures (when the
# source tree has them) and a read-me, in a folder named after the product and its version
# (resources/version.h).
#   make_dist.sh OUT_DIR WIN32_BUILD [WIN64_BUILD]   ->  OUT_DIR/morvane-VERSION.zip (its path printed)
set -euo pipefail
out_dir=$1
win32=$2
win64=${3:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

define() {  # the text of a string definition in resources/version.h
    sed -n "s/^#define $1 \"\\(.*\\)\"\$/\\1/p" "$source_dir/resources/version.h"
}
product=$(define MORVANE_PRODUCT)
version=$(define MORVANE_VERSION)
[ -n "$product" ] && [ -n "$version" ] || { echo "make_dist: no version in resources/version.h" >&2; exit 1; }
name=$(tr '[:upper:]' '[:lower:]' <<<"$product")-$version
folder=$product-$version

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
top=$stage/$folder
mkdir -p "$top"

cp "$win32/morvane.exe" "$top/morvane.exe"
cp "$win32/morvane-scheme.exe" "$top/morvane-scheme.exe"
if [ -n "$win64" ]; then
    cp "$win64/morvane.exe" "$top/morvane-x64.exe"
fi
if [ -d "$source_dir/schemes" ]; then
    cp -r "$source_dir/schemes" "$top/schemes"
fi
if [ -f "$source_dir/docs/schemes.md" ]; then
    sed 's/\r*$/\r/' "$source_dir/docs/schemes.md" >"$top/schemes.md"
    # The guide's pictures, where its links look for them.
    [ -d "$source_dir/docs/images" ] && cp -r "$source_dir/docs/images" "$top/images"
fi

# The read-me, with the product's texts filled in and Windows line ends. A line marked "?ITEM"
# is kept only when ITEM is in the package.
underline=$(printf '%s' "$product $version" | tr -c '' '=')
items=" "
[ -n "$win64" ] && items+="x64 "
[ -d "$top/schemes" ] && items+="schemes "
[ -f "$top/schemes.md" ] && items+="guide "
awk -v items="$items" '
    /^\?[a-z0-9]+/ {
        tag = $1; sub(/^\?/, "", tag)
        if (!index(items, " " tag " ")) next
        sub(/^\?[a-z0-9]+/, "")
    }
    { print }' "$source_dir/tools/dist/README.txt" |
    sed -e "s|@PRODUCT@|$product|g" -e "s|@VERSION@|$version|g" -e "s|@UNDERLINE@|$underline|g" \
        -e "s|@COPYRIGHT@|$(define MORVANE_COPYRIGHT)|g" -e "s|@WEB@|$(define MORVANE_WEB)|g" \
        -e 's/$/\r/' >"$top/README.txt"

# The same sources give the same archive: every file dated by the last commit, names in order.
stamp=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || date +%s)
find "$top" -exec touch -h -d "@$stamp" {} +
mkdir -p "$out_dir"
zip_path=$(cd "$out_dir" && pwd)/$name.zip
rm -f "$zip_path"
(cd "$stage" && find "$folder" -print | LC_ALL=C sort | zip -q -X -9 "$zip_path" -@)
echo "$zip_path"
