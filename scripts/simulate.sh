#!/usr/bin/env bash
# scripts/simulate.sh --minutes N [--seed S]: runs the simulation's random explorer for N
# minutes, a round of runs per seed, from seed S (a new one each time when none is given), and
# prints the seed it starts from. On a failure the explorer prints that seed and the shortest
# sequence it shrank to, as code for a regression case, and this script ends non-zero.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/fail.sh"

usage="usage: scripts/simulate.sh --minutes N [--seed S]"
minutes=""
seed=""
while [ $# -gt 0 ]; do
    case "$1" in
    --minutes) minutes="${2:-}"; shift 2 || fail "$usage" ;;
    --seed) seed="${2:-}"; shift 2 || fail "$usage" ;;
    *) fail "$usage" ;;
    esac
done
[[ "$minutes" =~ ^[0-9]+$ ]] || fail "$usage"
[ -z "$seed" ] || [[ "$seed" =~ ^[0-9]+$ ]] || fail "the seed is a whole number: $seed"
[ -n "$seed" ] || seed="$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')"

ensure_prerequisites "${TEST_PACKAGES[@]}"
configure tests
(cd "$ROOT" && cmake --build --preset tests -j "$JOBS" --target simulation_explorer >/dev/null)
explorer="$(preset_folder tests)/tests/editor/simulation_explorer"

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
echo "Exploring for $minutes minutes from seed $seed"
end=$((SECONDS + minutes * 60))
rounds=0
while [ "$SECONDS" -lt "$end" ] || [ "$rounds" -eq 0 ]; do
    if ! "$explorer" --runs 2000 --seed "$seed" >"$log" 2>&1; then
        cat "$log"
        fail "the simulation broke a promise from seed $seed"
    fi
    rounds=$((rounds + 1))
    seed=$((seed + 1))
done
echo "No promise broken in $rounds rounds of 2000 runs (seeds up to $((seed - 1)))"
