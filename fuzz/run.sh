#!/usr/bin/env bash
# Builds the fuzz targets with clang (the fuzz preset) and runs every one of them at once, one
# process each, for the given number of seconds (60 unless told): fuzz/run.sh [seconds]
#
# Each target starts from its corpus in fuzz/corpus/<target>/; what a run finds is merged back in
# and the corpus is minimised, so the committed corpora stay small. An input that crashes a target
# or breaks one of its invariants is kept in the build directory and named in the summary; the
# script then ends with status 1. MIRT_FUZZ_BUILD chooses the build directory (build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${MIRT_FUZZ_BUILD:-build/fuzz}
targets=(verse_reader eighty_column_reader key_decoder pc_screen text_window pc_renderer window_renderer)

# Longer inputs where a file must be long enough to fill a store.
declare -A extra_options=(
  [verse_reader]="-max_len=16384"
  [eighty_column_reader]="-max_len=16384"
  [key_decoder]="-dict=fuzz/key_decoder.dict"
)

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzzers

declare -A pids
for target in "${targets[@]}"; do
  rm -rf "$build/artifacts/$target"
  mkdir -p "fuzz/corpus/$target" "$build/found/$target" "$build/artifacts/$target"
  # New inputs go to found/, the committed corpus is only read.
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target/" ${extra_options[$target]:-} \
    "$build/found/$target" "fuzz/corpus/$target" >"$build/$target.log" 2>&1 &
  pids[$target]=$!
done

failed=0
echo "every target runs for $seconds seconds"
printf '%-22s %12s %8s %8s %8s  %s\n' target runs cov ft corpus result
for target in "${targets[@]}"; do
  result=clean
  if ! wait "${pids[$target]}"; then
    result="FAILED: $(ls "$build/artifacts/$target" | head -1) (see $build/$target.log)"
    failed=1
  fi
  # The smallest set of inputs that keeps the coverage of the old corpus and the new finds. A
  # merge that fails leaves both where they are.
  merged="$build/merged/$target"
  rm -rf "$merged" && mkdir -p "$merged"
  if "$build/fuzz/${target}_fuzzer" -set_cover_merge=1 ${extra_options[$target]:-} \
    "$merged" "fuzz/corpus/$target" "$build/found/$target" >"$build/$target.merge.log" 2>&1; then
    rm -rf "fuzz/corpus/$target" && mv "$merged" "fuzz/corpus/$target"
    rm -rf "$build/found/$target"
  else
    result="$result; merge failed (see $build/$target.merge.log)"
    failed=1
  fi

  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$build/$target.log" | tail -1)
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$build/$target.log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  printf '%-22s %12s %8s %8s %8s  %s\n' "$target" "${runs:--}" "${cov:--}" "${ft:--}" \
    "$(ls "fuzz/corpus/$target" | wc -l)" "$result"
done
exit "$failed"
