#!/usr/bin/env bash
# Runs shellcheck over every shell script git tracks (.ci/run included), following what each
# sources (.shellcheckrc), and fails on any finding.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

if ! command -v shellcheck >/dev/null 2>&1; then
    echo "FAILED: shellcheck is not installed (Debian: apt-get install shellcheck)" >&2
    exit 1
fi

# The scripts: every *.sh and bash completion, and every other tracked file that starts with a
# shell's #! line.
scripts=()
while IFS= read -r -d '' file; do
    if [[ "$file" == *.sh || "$file" == *.bash-completion ]] ||
        head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh\b'; then
        scripts+=("$file")
    fi
done < <(git ls-files -z)

if ! shellcheck -x "${scripts[@]}"; then
    echo "FAILED: shellcheck has findings in the scripts above" >&2
    exit 1
fi
echo "Shell: shellcheck finds nothing in ${#scripts[@]} scripts"
