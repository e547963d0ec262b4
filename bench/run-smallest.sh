#!/usr/bin/env bash
# Runs one benchmark program once at its smallest size, as the test command does: the first case
# of each benchmark, the shortest measuring time. Fails when the program fails or any case reports
# an error, so a benchmark that no longer runs is found.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A seen=()
cases=()
while IFS= read -r name; do
  family=${name%%/*}
  [[ -n $name && -z ${seen[$family]:-} ]] || continue
  seen[$family]=1
  cases+=("$(printf '%s' "$name" | sed 's/[][\\.^$*+?(){}|]/\\&/g')")
done < <("$program" --benchmark_list_tests)
if ((${#cases[@]} == 0)); then
  echo "$program has no benchmark" >&2
  exit 1
fi
filter=$(IFS='|'; printf '%s' "${cases[*]}")
"$program" --benchmark_filter="^($filter)\$" --benchmark_min_time=0.001 \
  --benchmark_out="$work/result.json" --benchmark_out_format=json
if grep -q '"error_occurred": *true' "$work/result.json"; then
  echo "a benchmark reported an error" >&2
  exit 1
fi
