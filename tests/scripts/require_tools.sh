# Sourced by the tests that use tools beyond the build's: require_tools TOOL...
# A missing tool skips the test (exit 77, which CTest reports as skipped) and names the tool.
# scripts/test.sh installs every tool and sets ZORVAK_REQUIRE_TEST_TOOLS, so there a missing
# tool is a missing install step and fails the test instead.
# shellcheck shell=bash
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"

require_tools() {
    local tool missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    [ -z "${ZORVAK_REQUIRE_TEST_TOOLS:-}" ] || fail "not installed: ${missing[*]}"
    echo "SKIPPED: this test needs ${missing[*]}, which this system does not have."
    exit 77
}
