#!/usr/bin/env bash
# Runs shellcheck over every shell script git tracks (.ci/run included), following what each
# sources (.shellcheckrc), and fails on any finding.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/fail.sh"
cd "$ROOT"

command -v shellcheck >/dev/null 2>&1 ||
    fail "shellcheck is not installed (Debian: apt-get install shellcheck)"

# The scripts: every *.sh and bash completion, and every other tracked file that starts with a
# shell's #! line.
tracked="$(mktemp)"
trap 'rm -f "$tracked"' EXIT
git ls-files -z >"$tracked" || fail "git cannot list the tracked files"
scripts=()
while IFS= read -r -d '' file; do
    if [[ "$file" == *.sh || "$file" == *.bash-completion ]] ||
        head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh\b'; then
        scripts+=("$file")
    fi
done <"$tracked"
[ ${#scripts[@]} -gt 0 ] || fail "git lists no shell script to check"

shellcheck -x "${scripts[@]}" || fail "shellcheck has findings in the scripts above"
echo "Shell: shellcheck finds nothing in ${#scripts[@]} scripts"
