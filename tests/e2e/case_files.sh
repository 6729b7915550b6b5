# Checks what a fixture case's run left in its folder; sourced by the case
# runners (the Linux one here and the Wine one in tests/windows).
# shellcheck shell=bash

# check_case_files CASE_DIR WORK: the source is unchanged, the folder holds
# exactly the source and the case's expected/ files, each byte for byte the
# same. Calls `fail MESSAGE` for each difference.
check_case_files() {
  local case_dir=$1 work=$2
  if [[ -f "$case_dir/source.xml" ]]; then
    cmp -s "$work/feed.xml" "$case_dir/source.xml" || fail "the source was changed"
  fi
  local expected_files actual_files name
  expected_files=$(cd "$case_dir" && { ls expected 2>/dev/null || true; } | sort)
  actual_files=$(cd "$work" && ls | grep -vx feed.xml | sort || true)
  [[ "$actual_files" == "$expected_files" ]] ||
    fail "files written: [$actual_files], expected [$expected_files]"
  for name in $expected_files; do
    [[ -f "$work/$name" ]] || continue
    cmp "$work/$name" "$case_dir/expected/$name" >&2 || fail "$name differs"
  done
}
