#!/usr/bin/env bash
# Makes the pictures of docs/schemes.md with the scheme tool itself:
#   NAME.png           each sample scheme, and the built-in one, at 0, 50 and 100 % (render, PNG)
#   pieces.png         the built-in scheme's pieces as blocks at 0, 50 and 100 % (render --pieces)
#   NAME-at-P.png      capsule and the built-in scheme at 50 % as shown at display scale P % (100,
#                      150, 200): render --scale P%, pixel for pixel what the program shows
#   geometry.png       the pieces at 50 %, enlarged, labelled with ImageMagick from `layout`
# Usage: tools/make_scheme_docs.sh TOOL SCHEMES_FOLDER OUTPUT_FOLDER
#        tools/make_scheme_docs.sh --check TOOL SCHEMES_FOLDER OUTPUT_FOLDER
# --check draws the tool-made pictures (not the labelled one) into a temporary folder and fails
# when any differs from OUTPUT_FOLDER's, so stale pictures are caught.
# The labelled picture needs ImageMagick and the DejaVu fonts; everything else only the tool.
set -euo pipefail

check=false
if [ "${1:-}" = --check ]; then
    check=true
    shift
fi
[ $# -eq 3 ] || { echo "usage: $0 [--check] TOOL SCHEMES_FOLDER OUTPUT_FOLDER" >&2; exit 2; }
tool=$1 schemes=${2%/}/ out=$3
samples=(capsule ember slate contrast)
fail() { echo "make_scheme_docs: $*" >&2; exit 1; }

# The pictures the tool draws by itself.
previews() {  # folder
    local name
    for name in "${samples[@]}"; do
        "$tool" render --scale 3 "$schemes" "$name" 0,50,100 "$1/$name.png"
    done
    "$tool" render --scale 3 "" "<none>" 0,50,100 "$1/builtin.png"
    "$tool" render --scale 3 --pieces "" "<none>" 0,50,100 "$1/pieces.png"
    local percent
    for percent in 100 150 200; do
        "$tool" render --scale $percent% "$schemes" capsule 50 "$1/capsule-at-$percent.png"
        "$tool" render --scale $percent% "" "<none>" 50 "$1/builtin-at-$percent.png"
    done
}

if $check; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    previews "$work"
    stale=()
    for file in "$work"/*.png; do
        cmp -s "$file" "$out/$(basename "$file")" || stale+=("$(basename "$file")")
    done
    [ ${#stale[@]} -eq 0 ] || fail "stale in $out: ${stale[*]}; run: cmake --build build/native --target docs"
    exit 0
fi

mkdir -p "$out"
previews "$out"

# ---- geometry.png: the built-in scheme's pieces at 50 %, six times enlarged, with labels ----
command -v convert >/dev/null || fail "ImageMagick's convert is missing: apt-get install -y imagemagick"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[ -f "$font" ] && [ -f "$bold" ] || fail "DejaVu fonts are missing: apt-get install -y fonts-dejavu-core"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scale=6 left=70 top=150
"$tool" render --scale $scale --pieces "" "<none>" 50 "$work/strip.png"
# Where each piece is drawn, as the tool computes it: FILE LEFT TOP WIDTH HEIGHT.
declare -A X Y W H
while read -r file x y w h; do
    X[$file]=$x Y[$file]=$y W[$file]=$w H[$file]=$h
done < <("$tool" layout "" "<none>" 50)

px() { echo $((left + $1 * scale)); }  # strip x to picture x
py() { echo $((top + $1 * scale)); }   # strip y to picture y
width=$((left + 177 * scale + 40)) height=$((top + 21 * scale + 112))
draw=()
text() {  # x y colour text [font]
    draw+=(-font "${5:-$font}" -fill "$3" -annotate "+$1+$2" "${4//%/%%}")  # % starts an escape
}
line() {  # x1 y1 x2 y2 colour
    draw+=(-stroke "$5" -strokewidth 2 -draw "line $1,$2 $3,$4" -stroke none)
}
# A label above the strip: the file name, then a line of text for each argument, underlined by a
# leader that drops onto the middle of the piece's top edge.
label() {  # file colour text_x text_y line...
    local file=$1 colour=$2 tx=$3 ty=$4
    shift 4
    local cx=$(($(px "${X[$file]}") + W[$file] * scale / 2)) y=$ty
    text "$tx" "$y" "#222222" "$file" "$bold"
    for words in "$@"; do
        y=$((y + 20))
        text "$tx" "$y" "#444444" "$words"
    done
    y=$((y + 8))
    line "$tx" "$y" "$cx" "$y" "$colour"
    line "$cx" "$y" "$cx" $(($(py "${Y[$file]}") + 2)) "$colour"
}
label bbar.bmp "#1B5E20" 20 20 "start piece: x 16, y 4"
label bar.bmp "#1F4FAF" 230 70 "the bar: from x 16 + the start piece's width;" \
    "its picture's width is 100 %, here ${W[bar.bmp]} of 136 pixels at 50 %"
label ebar.bmp "#B26A00" 560 20 "end piece: right after the bar's visible end"
label cache.bmp "#8E0000" 880 70 "cover piece: x 159, y 4," "over everything"

# The ruler below: the x of each edge.
ruler=$(($(py 21) + 14))
tick() {  # strip_x row
    local x
    x=$(px "$1")
    line "$x" $((ruler - 8)) "$x" "$ruler" "#555555"
    text $((x - 10)) $((ruler + 18 + 20 * $2)) "#222222" "$1"
}
tick 0 0
tick "${X[bbar.bmp]}" 0
tick "${X[bar.bmp]}" 1
tick "${X[ebar.bmp]}" 0
tick $((X[ebar.bmp] + W[ebar.bmp])) 1
tick "${X[cache.bmp]}" 0
tick $((X[cache.bmp] + W[cache.bmp])) 1
tick 177 0
line "$left" $((ruler - 8)) "$(px 177)" $((ruler - 8)) "#555555"
# BarWidth, below the bar.
bracket=$((ruler + 66))
line "$(px "${X[bar.bmp]}")" "$bracket" "$(px $((X[bar.bmp] + W[bar.bmp])))" "$bracket" "#1F4FAF"
text $(($(px "${X[bar.bmp]}") + 10)) $((bracket + 22)) "#1F4FAF" \
    "BarWidth = ${W[bar.bmp]}: 50 % of the bar picture's 136 pixels"
# The background, and the rows: every piece from y 4.
text "$(px 106)" $((bracket + 22)) "#666666" "back.bmp: the background, 177 x 21 from x 0, y 0"
text 8 $(($(py 0) + 16)) "#222222" "y 0"
text 8 $(($(py 4) + 16)) "#222222" "y 4"
line $((left - 14)) "$(py 4)" $((left - 2)) "$(py 4)" "#555555"
line $((left - 14)) "$(py 0)" $((left - 2)) "$(py 0)" "#555555"

convert -size ${width}x${height} xc:white "$work/strip.png" -geometry "+$left+$top" -composite \
    -pointsize 17 "${draw[@]}" \
    -depth 8 -strip -define png:exclude-chunks=date,time "$out/geometry.png"
