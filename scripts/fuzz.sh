#!/usr/bin/env bash
# Fuzzes the text rules with libFuzzer for a bounded time: scripts/fuzz.sh [seconds] (default 60).
# Exits non-zero, with the fuzzer's report and the path of the input that broke it, when the
# fuzzer finds a crash, a sanitizer report or a broken property.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds="${1:-60}"
ensure_prerequisites "${FUZZ_PACKAGES[@]}"
CXX=clang++ configure_and_build "$ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DZORVAK_FUZZ=ON -DZORVAK_BUILD_WINDOW=OFF -DZORVAK_BUILD_TESTS=OFF

# New inputs the fuzzer finds go to a scratch folder; the checked-in seeds stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
log="$work/fuzz.log"
mkdir "$work/corpus"
echo "Fuzzing the text rules for ${seconds} s ..."
status=0
"$ROOT/build-fuzz/fuzz/textrules_fuzz" -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$ROOT/build-fuzz/" "$work/corpus" "$ROOT/fuzz/corpus" \
    >"$log" 2>&1 || status=$?

if [ "$status" -eq 0 ]; then
    # libFuzzer's progress lines are left out; the summary is enough when all went well.
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|Done|INFO: Seed)' "$log" || true
    exit 0
fi

echo "FAILED: the fuzzer stopped with exit status $status. Its report:" >&2
grep -vE '^#[0-9]+ +(INITED|NEW|REDUCE|pulse|RELOAD)' "$log" | tail -n 60 >&2
artifact="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)"
if [ -n "$artifact" ]; then
    echo "The input that broke it: $artifact" >&2
    echo "Replay it with: $ROOT/build-fuzz/fuzz/textrules_fuzz $artifact" >&2
fi
exit "$status"
