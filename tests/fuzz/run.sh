#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build (cmake/fuzz.cmake) for its share of a total time, and
# fails on any finding.
#   usage: tests/fuzz/run.sh BUILD_DIR [SECONDS]        SECONDS: the total, 180 by default
# Shares of the total: bitmap_fuzz 1/2, scheme_fuzz 1/4, parse_integer_fuzz 1/8, str_to_int_fuzz
# 1/8. FUZZ_WORKERS=N runs N processes for each target (libFuzzer's fork mode), 1 by default.
# A finding is a crash, a sanitizer report, a broken check, an allocation above 64 MB
# (-malloc_limit_mb), a process above 2 GB (-rss_limit_mb: the sanitizers' own overhead is allowed
# for) or an input that takes more than a second (-timeout). Findings go to BUILD_DIR/findings/;
# each target keeps its corpus in BUILD_DIR/corpus/NAME and starts from the seeds that fuzz_seeds
# writes from the tests' fixtures into BUILD_DIR/seeds. The summary gives each target's runs and the
# coverage of libFuzzer's last status line (edges and features; in fork mode it counts features for
# both).
set -u

build=${1:?usage: tests/fuzz/run.sh BUILD_DIR [SECONDS]}
total=${2:-180}
workers=${FUZZ_WORKERS:-1}
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$build/seeds"
"$build/fuzz_seeds" "$build/seeds" || exit 1
mkdir -p "$build/findings" "$build/logs"

# name, share of the total in eighths, seed folder, dictionary, longest input
targets=(
    "bitmap_fuzz 4 bitmap $here/bmp.dict 16384"
    "scheme_fuzz 2 scheme $here/bmp.dict 32768"
    "parse_integer_fuzz 1 integer $here/integer.dict 64"
    "str_to_int_fuzz 1 integer $here/integer.dict 64"
)

failed=0
summary=()
for entry in "${targets[@]}"; do
    read -r name share seeds dict max_len <<<"$entry"
    seconds=$((total * share / 8))
    [ "$seconds" -ge 1 ] || seconds=1
    corpus="$build/corpus/$name"
    log="$build/logs/$name.log"
    mkdir -p "$corpus"
    fork=()
    [ "$workers" -gt 1 ] && fork=(-fork="$workers")
    echo "fuzz: $name for ${seconds}s ($workers worker(s)), log $log"
    "$build/$name" "${fork[@]}" -max_total_time="$seconds" -malloc_limit_mb=64 \
        -rss_limit_mb=2048 -timeout=1 -max_len="$max_len" -dict="$dict" -print_final_stats=1 \
        -artifact_prefix="$build/findings/$name-" "$corpus" "$build/seeds/$seeds" >"$log" 2>&1
    status=$?
    # The last line with coverage figures, and the number of inputs run.
    stats=$(grep -E 'cov: [0-9]+' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+')
    runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | awk '{s += $2} END {print s + 0}')
    if [ "$runs" -eq 0 ]; then
        runs=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
    fi
    line="$name: ${runs:-0} runs in ${seconds}s, ${stats:-no coverage figures}"
    if [ "$status" -ne 0 ]; then
        line="$line: FINDING (exit $status), see $log and $build/findings/"
        failed=1
    fi
    summary+=("$line")
done

printf '%s\n' "${summary[@]}"
exit $failed
