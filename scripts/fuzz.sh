#!/usr/bin/env bash
# Fuzzes the text rules and the conversions of file names between UTF-8 and UTF-16 with
# libFuzzer, sharing a bounded time: scripts/fuzz.sh [seconds] (default 60).
# Exits non-zero, with the fuzzer's report and the path of the input that broke it, when a
# target finds a crash, a sanitizer report or a broken property.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"

seconds="${1:-60}"
ensure_prerequisites "${CLANG_PACKAGES[@]}"
configure_and_build fuzz
build="$(preset_folder fuzz)"

# fuzz TARGET SECONDS: runs one target; new inputs it finds go to a scratch folder, and the
# checked-in seeds stay as they are. Exits, with the report, when the target fails.
fuzz() {
    local target="$1" seconds="$2" status=0
    local corpus="$work/$target" log="$work/$target.log"
    mkdir "$corpus"
    echo "Fuzzing $target for ${seconds} s ..."
    "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$build/$target-" "$corpus" \
        "$ROOT/fuzz/corpus/${target%_fuzz}" >"$log" 2>&1 || status=$?

    if [ "$status" -eq 0 ]; then
        # libFuzzer's progress lines are left out; the summary is enough when all went well.
        grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|Done|INFO: Seed)' "$log" || true
        return 0
    fi

    echo "FAIL: $target stopped with exit status $status. Its report:" >&2
    grep -vE '^#[0-9]+ +(INITED|NEW|REDUCE|pulse|RELOAD)' "$log" | tail -n 60 >&2
    local artifact
    artifact="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)"
    if [ -n "$artifact" ]; then
        echo "The input that broke it: $artifact" >&2
        echo "Replay it with: $build/fuzz/$target $artifact" >&2
    fi
    exit "$status"
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The time is shared: the text rules get half and the file-name conversions the rest.
fuzz textrules_fuzz $(((seconds + 1) / 2))
fuzz widetext_fuzz $((seconds / 2 > 0 ? seconds / 2 : 1))
