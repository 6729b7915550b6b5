#!/usr/bin/env bash
# Runs qarvel-split on one fixture case and compares everything it did with
# what the case expects, byte for byte.
#
#   run_case.sh QARVEL_SPLIT CASE_DIR
#
# A case folder holds: source.xml (absent: the source is missing), args (the
# options), status (the exit status), stdout, optionally stderr (@DIR@ stands
# for the folder the run takes place in), before/ (files there before the
# run) and expected/ (every file the folder must hold afterwards besides the
# source).
set -euo pipefail
source "$(dirname "$0")/../../tools/script_lib.sh"
source "$(dirname "$0")/case_files.sh"
binary=$1
case_dir=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT

[[ -f "$case_dir/source.xml" ]] && cp "$case_dir/source.xml" "$work/feed.xml"
[[ -d "$case_dir/before" ]] && cp "$case_dir/before/." "$work/" -r
read -r -a args <"$case_dir/args" || true

status=0
(cd "$work" && "$binary" --quiet "${args[@]}" feed.xml >"$work.stdout" 2>"$work.stderr") ||
  status=$?
trap 'rm -rf "$work" "$work.stdout" "$work.stderr"' EXIT

expected_status=$(cat "$case_dir/status")
[[ "$status" == "$expected_status" ]] || fail "exit status $status, expected $expected_status"
cmp -s "$work.stdout" "$case_dir/stdout" || fail "stdout differs: $(cat -A "$work.stdout")"
if [[ -f "$case_dir/stderr" ]]; then
  sed "s|@DIR@|$work|g" "$case_dir/stderr" | cmp -s "$work.stderr" - ||
    fail "stderr differs: $(cat -A "$work.stderr")"
fi
check_case_files "$case_dir" "$work"
finish
