#!/usr/bin/env bash
# Draws the two stored dialog pictures with ImageMagick:
#   resources/header.bmp  375 x 42, 8 bpp RLE, 246-colour palette: the preferences dialog's header
#   resources/logo.bmp    120 x 64, 8 bpp, 256-colour palette: the About box logo
# Needs the packages imagemagick, fonts-kaushanscript (the header's handwritten lettering) and
# python3 (the header's run-length encoding).
# Every random step has a fixed seed, so a second run writes the same files.
# Usage: tools/make_pictures.sh [output folder]   (default: resources/ beside this script)
set -euo pipefail

out=${1:-"$(cd "$(dirname "$0")/.." && pwd)/resources"}
script_font=/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf
bold_serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
bold_sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

fail() { echo "make_pictures: $*" >&2; exit 1; }
command -v convert >/dev/null || fail "ImageMagick's convert is missing: apt-get install -y imagemagick"
[ -f "$script_font" ] || fail "font $script_font is missing: apt-get install -y fonts-kaushanscript"
[ -f "$bold_serif" ] || fail "DejaVu fonts are missing: apt-get install -y fonts-dejavu-core"
[ -f "$bold_sans" ] || fail "DejaVu fonts are missing: apt-get install -y fonts-dejavu-core"
command -v python3 >/dev/null || fail "python3 is missing: apt-get install -y python3"

# ImageMagick writes every 8-bit file with a full 256-entry palette. Copies such a file with its
# palette cut to the first `count` entries (the quantised colours come first, so every pixel's
# index must be below `count`), moving the pixels up and mending the header's offsets and counts.
trim_palette() {  # in count out
    local in=$1 count=$2 dst=$3 offset used top
    offset=$(od -An -t u4 -j 10 -N 4 "$in" | tr -d ' ')
    used=$(od -An -t u4 -j 46 -N 4 "$in" | tr -d ' ')
    [ "$offset" -eq $((54 + 4 * 256)) ] || fail "$in: not a 256-colour BMP3 file"
    [ "$used" -eq 256 ] || fail "$in: not a 256-colour BMP3 file"
    top=$(od -An -v -t u1 -j "$offset" "$in" | tr -s ' ' '\n' | sort -n | tail -n 1)
    [ "$top" -lt "$count" ] || fail "$in: a pixel uses palette entry $top, beyond $count"
    {
        head -c 54 "$in"
        dd if="$in" bs=2 skip=27 count=$((2 * count)) status=none  # the palette, from byte 54
        tail -c +$((offset + 1)) "$in"
    } >"$dst"
    le32 "$(stat -c %s "$dst")" | dd of="$dst" bs=1 seek=2 conv=notrunc status=none
    le32 $((54 + 4 * count)) | dd of="$dst" bs=1 seek=10 conv=notrunc status=none
    le32 "$count" | dd of="$dst" bs=1 seek=46 conv=notrunc status=none  # biClrUsed
    le32 "$count" | dd of="$dst" bs=1 seek=50 conv=notrunc status=none  # biClrImportant
}
# Copies an uncompressed, bottom-up 8-bit BMP3 file run-length encoded (BI_RLE8), pixel for
# pixel: the header's broad bands of one colour take under two thirds of the bytes. Each row is
# coded in the fewest bytes, as runs of one colour (count, index) and literal stretches of three
# or more (0, count, indices, padded to a word), and ends with an end of line; the last with the
# end of the bitmap instead.
rle8() {  # in out
    python3 - "$1" "$2" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
if size != 40 or bits != 8 or compression != 0 or height <= 0:
    sys.exit(f"{sys.argv[1]}: not an uncompressed bottom-up 8-bit BMP3 file")
stride = (width + 3) // 4 * 4
def row_code(row):
    n = len(row)
    best = [0] * (n + 1)  # best[i]: the fewest bytes that code row[i:]
    step = [None] * (n + 1)
    for i in range(n - 1, -1, -1):
        best[i] = None
        run = 1
        while i + run < n and run < 255 and row[i + run] == row[i]:
            run += 1
        for end in range(i + 1, i + run + 1):
            if best[i] is None or 2 + best[end] < best[i]:
                best[i], step[i] = 2 + best[end], ("run", end)
        for end in range(i + 3, min(n, i + 255) + 1):
            length = end - i
            if 2 + length + length % 2 + best[end] < best[i]:
                best[i], step[i] = 2 + length + length % 2 + best[end], ("literal", end)
    code, i = bytearray(), 0
    while i < n:
        kind, end = step[i]
        if kind == "run":
            code += bytes([end - i, row[i]])
        else:
            code += bytes([0, end - i]) + row[i:end] + bytes((end - i) % 2)
        i = end
    return code
pixels = bytearray()
for y in range(height):
    pixels += row_code(data[offset + y * stride:offset + y * stride + width]) + b"\0\0"
pixels[-1] = 1  # end of bitmap
header = bytearray(data[:offset])
struct.pack_into("<I", header, 2, offset + len(pixels))
struct.pack_into("<II", header, 30, 1, len(pixels))  # BI_RLE8, the size of the coded pixels
open(sys.argv[2], "wb").write(header + pixels)
PYTHON
}
le32() { printf '%b' "$(printf '\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# ---- header: 375 x 42 ----
w=375 h=42

# Marble: a cloudy tone from one plasma field, crossed by soft veins where a second field warps
# a set of diagonal sine bands through zero. In fx, u and v are the two fields; one-letter names
# such as a, b and m are channels, so the variables have longer names.
convert -size ${w}x${h} -seed 41 plasma:fractal -colorspace Gray -blur 0x2 -auto-level "$work/warp.png"
convert -size ${w}x${h} -seed 23 plasma:fractal -colorspace Gray -blur 0x6 -auto-level "$work/tone.png"
convert "$work/warp.png" "$work/tone.png" \
    -fx 'vein = pow(1 - abs(sin((i * 0.9 + j) * 0.03 + u * 4.5)), 6); (0.55 + 0.45 * v) * (1 - 0.4 * vein)' \
    \( -size 1x256 gradient:'#5287c6-#d8e9f9' \) -clut "$work/marble.png"

# Bevel: the band's outline, blurred and lit from the top left, gives a rounded rim along its
# edges; where it is lit it lays white over the band, where it is turned away a deep blue.
convert -size ${w}x${h} xc:white -bordercolor black -border 5 -blur 0x3 -shade 135x30 -shave 5 \
    "$work/shade.png"
convert -size ${w}x${h} xc:white \( "$work/shade.png" -fx 'max(0, u - 0.5) * 1.6' \) \
    -alpha off -compose CopyOpacity -composite "$work/light.png"
convert -size ${w}x${h} xc:'#1d4b8a' \( "$work/shade.png" -fx 'max(0, 0.5 - u) * 1.25' \) \
    -alpha off -compose CopyOpacity -composite "$work/dark.png"

# Glass: a bright sheen over the upper half, ending in a soft edge, and a faint glow at the bottom.
convert -size ${w}x${h} xc:black \
    -fx 'mid = h * 0.47; (j < mid ? 0.62 - 0.36 * j / mid : 0) + 0.28 * pow(j / h, 3)' -blur 0x0.5 \
    \( -size ${w}x${h} xc:white \) +swap -alpha off -compose CopyOpacity -composite "$work/gloss.png"

# Lettering: dark navy, with a soft shadow below and to the right of it.
text=Morvane
pt=30
convert -size ${w}x${h} xc:none -font "$script_font" -pointsize $pt -gravity center \
    -fill 'rgba(10,30,70,0.6)' -annotate +2+3 "$text" -blur 0x1.5 "$work/shadow.png"
convert -size ${w}x${h} xc:none -font "$script_font" -pointsize $pt -gravity center \
    -fill '#0e2247' -annotate +0+1 "$text" "$work/text.png"

# Crisp outer rim: a white line along the top and left, a dark blue one along the bottom and right.
convert -size ${w}x${h} xc:none -fill none \
    -stroke 'rgba(255,255,255,0.95)' -draw "line 0,0 $((w - 1)),0" -draw "line 0,0 0,$((h - 1))" \
    -stroke '#3f6894' -draw "line 0,$((h - 1)) $((w - 1)),$((h - 1))" -draw "line $((w - 1)),0 $((w - 1)),$((h - 1))" \
    "$work/rim.png"

convert "$work/marble.png" "$work/gloss.png" -composite "$work/light.png" -composite \
    "$work/dark.png" -composite "$work/rim.png" -composite \
    "$work/shadow.png" -composite "$work/text.png" -composite "$work/header.png"
convert "$work/header.png" -alpha off -treedepth 8 +dither -colors 246 -type Palette -compress None BMP3:"$work/header.bmp"
trim_palette "$work/header.bmp" 246 "$work/header-246.bmp"
rle8 "$work/header-246.bmp" "$out/header.bmp"
[ "$(compare -metric AE "$work/header-246.bmp" "$out/header.bmp" null: 2>&1)" = 0 ] ||
    fail "$out/header.bmp: the run-length coded pixels differ"

# ---- logo: 120 x 64 ----
w=120 h=64

# Nebula: a broad plasma cloud times a finer one gives wisps; the field fades out towards the
# edges and is coloured from black through deep blue to a pale cyan at its brightest.
convert -size ${w}x${h} -seed 13 plasma:fractal -colorspace Gray -blur 0x5 -auto-level "$work/cloud.png"
convert -size ${w}x${h} -seed 9 plasma:fractal -colorspace Gray -blur 0x1.2 -auto-level "$work/wisps.png"
convert "$work/cloud.png" "$work/wisps.png" \
    -fx 'dx = (i - w / 2) / (w / 2); dy = (j - h / 2) / (h / 2); edge = (1 - pow(abs(dx), 2.5)) * (1 - pow(abs(dy), 2.5));
         pow(u, 1.6) * (0.45 + 0.55 * v) * edge * 1.6' \
    \( -size 1x64 gradient:'#000000-#06154a' -size 1x96 gradient:'#06154a-#1f55c8' \
       -size 1x96 gradient:'#1f55c8-#a8d8ff' -append \) -clut "$work/nebula.png"

# Stars: about one pixel in 120, of random brightness, and a few brighter ones with a soft glow
# (drawn in one channel, then taken as grey, so that each star is white).
convert -size ${w}x${h} xc:black -seed 3 -channel R -fx 'random() < 0.008 ? 0.25 + 0.75 * random() : 0' -separate \
    "$work/stars.png"
convert -size ${w}x${h} xc:black -seed 8 -channel R -fx 'random() < 0.0016 ? 1 : 0' -separate +channel \
    \( +clone -blur 0x1 -level 0,40% \) -compose Lighten -composite "$work/bigstars.png"

# Monogram: a chrome M (bright sky above, a dark horizon across the middle, a lighter ground
# below it), bevelled by its own outline lit from the top left, on a dark halo that parts it from
# the nebula.
mono_pt=56
convert -size ${w}x${h} xc:black -font "$bold_serif" -pointsize $mono_pt -fill white -gravity north \
    -annotate +0-7 M "$work/m_mask.png"
convert "$work/m_mask.png" -blur 0x1.2 -shade 135x30 "$work/m_shade.png"
convert \( -size ${w}x22 gradient:'#ffffff-#aab8cc' \) \( -size ${w}x3 gradient:'#7d8ba0-#46536a' \) \
    \( -size ${w}x$((h - 25)) gradient:'#5d6d86-#e2eaf5' \) -append "$work/m_metal.png"
convert "$work/m_metal.png" "$work/m_shade.png" -compose HardLight -composite \
    "$work/m_mask.png" -alpha off -compose CopyOpacity -composite "$work/m.png"

# Maker's name: white, with a dark shadow; stars keep clear of it.
convert -size ${w}x${h} xc:black -font "$bold_sans" -pointsize 10 -kerning 0.6 -fill white -gravity south \
    -annotate +0+1 Velquist "$work/name_mask.png"
convert "$work/name_mask.png" -morphology Dilate Disk:2 -negate "$work/name_clear.png"

convert "$work/nebula.png" \
    \( "$work/stars.png" "$work/bigstars.png" -compose Lighten -composite \
       "$work/name_clear.png" -compose Multiply -composite \) -compose Screen -composite \
    \( "$work/m_mask.png" -morphology Dilate Disk:1.5 -blur 0x1.5 -negate \) -compose Multiply -composite \
    "$work/m.png" -compose Over -composite \
    \( "$work/name_mask.png" -morphology Dilate Disk:1 -blur 0x1 -negate \) -compose Multiply -composite \
    \( -size ${w}x${h} xc:white "$work/name_mask.png" -alpha off -compose CopyOpacity -composite \) \
    -compose Over -composite \
    -alpha off "$work/logo.png"
convert "$work/logo.png" -treedepth 8 +dither -colors 256 -type Palette -compress None BMP3:"$out/logo.bmp"

# ---- check the written headers: file size, 8 bits per pixel, compression, palette size ----
check() {  # file width height max_colours compression (0: BI_RGB, 1: BI_RLE8)
    local f=$1 size width height planes_bpp compression used
    size=$(od -An -t u4 -j 2 -N 4 "$f" | tr -d ' ')
    [ "$size" -eq "$(stat -c %s "$f")" ] || fail "$f: header gives $size bytes, the file has $(stat -c %s "$f")"
    read -r width height planes_bpp compression _ _ _ used _ <<<"$(od -An -t u4 -j 18 -N 36 "$f" | tr -s ' \n' ' ')"
    [ "$width" -eq "$2" ] || fail "$f: width $width, not $2"
    [ "$height" -eq "$3" ] || fail "$f: height $height, not $3 (rows bottom up)"
    [ $((planes_bpp >> 16)) -eq 8 ] || fail "$f: $((planes_bpp >> 16)) bits per pixel, not 8"
    [ "$compression" -eq "$5" ] || fail "$f: compression $compression, not $5"
    [ "$used" -ge 1 ] || fail "$f: no palette size given"
    [ "$used" -le "$4" ] || fail "$f: $used palette colours, more than $4"
    [ "$(identify -format '%wx%h' "$f")" = "$2x$3" ] || fail "$f: ImageMagick does not read it back"
    echo "$f: ${width}x${height}, 8 bpp, compression $compression, $used colours, $size bytes"
}
check "$out/header.bmp" 375 42 246 1
check "$out/logo.bmp" 120 64 256 0
