# fail MESSAGE: says what failed, on standard error, and ends the script. Shared by the scripts
# and the tests' scripts.
# shellcheck shell=bash
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
