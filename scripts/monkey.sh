#!/usr/bin/env bash
# The monkey for a long run: random events on the bundled lessons through the
# headless runner, in the sanitizer build, for SECONDS, on JOBS processes side
# by side (default 2), each from seeds of its own.
#
#   scripts/monkey.sh SECONDS [FIRST_SEED]     e.g. scripts/monkey.sh 600
#   scripts/monkey.sh --seed N                 replays one seed (as a failing test names it)
#
# Prints the failing seeds, then "R runs x E events, F failed"; exits 1 when a
# run failed. A failing run's folder (its keys.txt, output and tessarin.dat) is
# kept under the scratch folder it names.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$top/build}
jobs=${JOBS:-2}

if [[ $# -lt 1 ]]; then
  echo "usage: $0 SECONDS [FIRST_SEED] | --seed N" >&2
  exit 2
fi

make -C "$top" --no-print-directory configure BUILD="$build" >/dev/null
cmake --build "$build" -j "$jobs" --target tessarin-headless tessarin-monkey lessons >/dev/null

# In memory where there is such a folder: every save of the progress file is
# flushed to the disk.
[[ -w /dev/shm ]] && tmp=/dev/shm || tmp=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$tmp/tessarin-monkey-XXXXXX")
monkey=("$build/tessarin-monkey" "$build/tessarin-headless" "$build/lessons")

if [[ $1 == --seed ]]; then
  exec "${monkey[@]}" "$scratch" --runs 1 --first-seed "$2"
fi

seconds=$1
first=${2:-$(( (RANDOM << 15 | RANDOM) % 1000000000 + 1000 ))}
echo "monkey: $jobs processes for $seconds s, seeds from $first, scratch $scratch"
pids=()
for ((j = 0; j < jobs; j++)); do
  "${monkey[@]}" "$scratch" --seconds "$seconds" --first-seed $((first + j * 100000000)) \
    > "$scratch/job$j.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

runs=0 failed=0 events=0
for ((j = 0; j < jobs; j++)); do
  grep '^seed ' "$scratch/job$j.log" || true
  # The last line: "R runs x E events, F failed"
  read -r r e f < <(tail -n 1 "$scratch/job$j.log" | awk '{print $1, $4, $6}')
  runs=$((runs + r)) failed=$((failed + f)) events=$e
done
echo "$runs runs x $events events, $failed failed"
[[ $failed -eq 0 ]] || echo "failing runs kept in $scratch"
[[ $failed -eq 0 ]] && rm -rf "$scratch"
exit $status
