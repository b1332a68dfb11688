#!/usr/bin/env bash
# Builds everything and runs every test: the checks of the tree, of the layers' includes and of
# the code's form, a short fuzzing run of the text rules, the whole suite under AddressSanitizer
# and UndefinedBehaviorSanitizer, the whole suite as released, then the Windows editor
# cross-built with its tests run under Wine. Ends by naming every test that was skipped, and
# why. Every build it makes treats warnings as errors.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"

ensure_prerequisites "${TEST_PACKAGES[@]}" "${CLANG_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
# Everything the tests use was installed above: a tool still missing fails its test.
export ZORVAK_REQUIRE_TEST_TOOLS=1
ZORVAK_SKIPPED="$(mktemp)"
export ZORVAK_SKIPPED
trap 'rm -f "$ZORVAK_SKIPPED"' EXIT

echo "== The tree and the code's form: tracked files, includes, formatting, shell, clang-tidy"
"$ROOT/scripts/check-tree.sh"
"$ROOT/scripts/check-includes.sh"
"$ROOT/scripts/check-format.sh"
"$ROOT/scripts/check-shell.sh"
"$ROOT/scripts/check-tidy.sh"

echo "== Fuzzing the text rules"
"$ROOT/scripts/fuzz.sh" "${FUZZ_SECONDS:-30}"

echo "== The suite under AddressSanitizer and UndefinedBehaviorSanitizer"
configure_and_build asan
run_tests asan

echo "== The suite"
configure_and_build tests
run_tests tests

echo "== The Windows editor, its tests under Wine"
"$ROOT/scripts/build-windows.sh" windows-tests
"$ROOT/scripts/windows-tests.sh"

echo "== Skipped"
if [ -s "$ZORVAK_SKIPPED" ]; then
    echo "These tests did not run here, so they did not pass either:"
    sed 's/^/  /' "$ZORVAK_SKIPPED"
else
    echo "No test was skipped."
fi
