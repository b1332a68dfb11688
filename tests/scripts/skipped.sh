#!/usr/bin/env bash
# skipped.sh REASON: stands in for a test that this build could not make. It is reported as
# skipped (exit 77), naming the reason; under scripts/test.sh, which installs everything, it
# fails instead.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"
[ -z "${ZORVAK_REQUIRE_TEST_TOOLS:-}" ] || fail "not built: $1"
echo "SKIPPED: $1"
exit 77
