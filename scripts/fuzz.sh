#!/usr/bin/env bash
# Fuzzes the text rules with libFuzzer for a bounded time: scripts/fuzz.sh [seconds] (default 60).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds="${1:-60}"
ensure_prerequisites "${FUZZ_PACKAGES[@]}"
CXX=clang++ configure_and_build "$ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DZORVAK_FUZZ=ON -DZORVAK_BUILD_WINDOW=OFF -DZORVAK_BUILD_TESTS=OFF

# New inputs the fuzzer finds go to a scratch folder; the checked-in seeds stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "Fuzzing the text rules for ${seconds} s ..."
"$ROOT/build-fuzz/fuzz/textrules_fuzz" -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$ROOT/build-fuzz/" "$work" "$ROOT/fuzz/corpus" 2>&1 |
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|Done|==|SUMMARY|property broken|INFO: Seed|artifact)' || true
# grep hides libFuzzer's progress lines only; its exit status is what counts.
exit "${PIPESTATUS[0]}"
