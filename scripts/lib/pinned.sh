# The checkers of the code's form at the one version whose output the checks take: their output
# differs between major versions, so another version is never taken in their place.
# Needs fail.sh.
# shellcheck shell=bash

CLANG_PINNED=14

# pinned_tool NAME: the path of NAME-14, or a failure that names what is missing.
pinned_tool() {
    local tool="$1-$CLANG_PINNED"
    command -v "$tool" ||
        fail "$tool is not installed; the check takes its output from that version alone (Debian: apt-get install $tool)"
}
