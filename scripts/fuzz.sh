#!/usr/bin/env bash
# Runs the fuzz targets and prints, for each, what libFuzzer reports.
#
#   scripts/fuzz.sh                     the 20 s single-process coverage run of every target
#   scripts/fuzz.sh SECONDS WORKERS     then a run of SECONDS on WORKERS processes per target,
#                                       the targets side by side (give each its cores)
#   TARGETS="fuzz_topic fuzz_help" scripts/fuzz.sh 600 4     some targets only
#
# Builds what it needs with `make fuzz`. Each run starts from the target's
# corpus in fuzz/corpus/<target>/ and writes what it finds to a scratch folder
# (the corpus in the repository is left as it is); an input that made a target
# crash, hang or run out of memory is kept there as crash-*, timeout-* or
# oom-*, and the script exits 1 when there is one. Copy such an input into
# fuzz/corpus/<target>/ so that `make test` replays it from then on.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-0}
workers=${2:-2}
targets=${TARGETS:-fuzz_script fuzz_course fuzz_topic fuzz_help fuzz_sample fuzz_progress fuzz_lesson_source fuzz_unpack}

make -C "$top" --no-print-directory fuzz >/dev/null
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tessarin-fuzz-XXXXXX")
echo "fuzz: scratch $scratch"

# The last status line libFuzzer printed: "#RUNS ... cov: E ft: F corp: C/..."
figures() {
  grep -E '^#[0-9]+' "$1" | tail -n 1 |
    sed -E 's/^#([0-9]+).*cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/\1 \2 \3 \4/'
}

found=0
run() { # run NAME TARGET SECONDS [libFuzzer options]
  local name=$1 target=$2 time=$3
  shift 3
  local dir=$scratch/$name/$target
  mkdir -p "$dir/corpus"
  (cd "$dir" && "$top/build-fuzz/fuzz/$target" -max_total_time="$time" -artifact_prefix="$dir/" \
     -print_final_stats=1 "$@" "$dir/corpus" "$top/fuzz/corpus/$target" > log 2>&1) || true
  local execs cov ft corp
  read -r execs cov ft corp < <(figures "$dir/log") || true
  # In fork mode the status lines count the workers' runs; the last is the total.
  local bad
  bad=$(find "$dir" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'timeout-*' \
        -o -maxdepth 1 -name 'oom-*' -o -maxdepth 1 -name 'leak-*' | wc -l)
  if [[ $name == long ]]; then
    # Fork mode counts edges its own way; the corpus it grew, loaded by one
    # process, gives the figure the 20 s runs give.
    cov=$(cd "$dir" && "$top/build-fuzz/fuzz/$target" -runs=0 "$dir/corpus" "$top/fuzz/corpus/$target" 2>&1 |
          sed -nE 's/.*INITED cov: ([0-9]+).*/\1/p')
  fi
  printf '%-20s %12s %8s %8s %8s %6s\n' "$target" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$bad"
  [[ $bad -eq 0 ]] || found=1
}

header() {
  echo
  echo "$1"
  printf '%-20s %12s %8s %8s %8s %6s\n' target executions edges features corpus found
}

header "20 s, one process (cov: is libFuzzer's count of edges reached)"
for target in $targets; do run cover "$target" 20; done

if [[ $seconds -gt 0 ]]; then
  for target in $targets; do
    run long "$target" "$seconds" -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 \
      -ignore_ooms=1 > "$scratch/long-$target.row" &
  done
  wait
  header "$seconds s, $workers processes each (edges: those the grown corpus reaches in one process)"
  for target in $targets; do cat "$scratch/long-$target.row"; done
  grep -q . <(find "$scratch/long" -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*') && found=1
fi

if [[ $found -ne 0 ]]; then
  echo "found inputs that broke a target: see crash-*, timeout-*, oom-* under $scratch"
  exit 1
fi
