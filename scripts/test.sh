#!/usr/bin/env bash
# Builds everything and runs every test: the checks of the code's form, a short fuzzing run
# of the text rules, the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, the
# whole suite as released, then the Windows editor cross-built with its tests run under Wine.
# Ends with ctest's summary of that last run. Every build it makes treats warnings as errors.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_prerequisites "${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
# Everything the tests use was installed above: a tool still missing fails its test.
export ZORVAK_REQUIRE_TEST_TOOLS=1
# The fuzzer and Windows builds that the scripts below make, too.
export ZORVAK_WARNINGS_AS_ERRORS=ON

echo "== The code's form: formatting and shell scripts"
"$ROOT/scripts/check-format.sh"
"$ROOT/scripts/check-shell.sh"

echo "== Fuzzing the text rules"
"$ROOT/scripts/fuzz.sh" "${FUZZ_SECONDS:-30}"

echo "== The suite under AddressSanitizer and UndefinedBehaviorSanitizer"
configure_and_build "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DZORVAK_SANITIZE=ON \
    -DZORVAK_BUILD_BENCH=OFF -DZORVAK_BUILD_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
run_tests "$ROOT/build-asan"

echo "== The suite"
configure_and_build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVAK_BUILD_TESTS=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
run_tests "$ROOT/build"

echo "== The Windows editor, its tests under Wine"
"$ROOT/scripts/build-windows.sh"
cmake --build "$WINDOWS_BUILD" -j "$JOBS"
"$ROOT/scripts/windows-tests.sh"
