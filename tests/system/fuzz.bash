# What the fuzz scripts share: run the target built in $work on $work/corpus
# for $seconds, and report. Sourced, not run.
run_fuzzer() {
  local name="$1" status=0
  cd "$work"
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "./$name" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/" corpus >"$work/log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    grep -E "$name:|ERROR|SUMMARY|runtime error|Base64" "$work/log" || tail -n 40 "$work/log"
    echo "$name: FAILED (exit $status)"
    exit "$status"
  fi
  grep -E "^stat::number_of_executed_units|Done [0-9]+ runs" "$work/log" || true
  echo "$name: no crash and no report in ${seconds} s"
}
