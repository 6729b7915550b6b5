#!/usr/bin/env bash
# Runs qarvel-split.exe under Wine on one of the end-to-end fixture cases of
# tests/e2e (the Linux build's own cases), with the source given as a Z:\ path,
# and compares what it did with what the case expects: the part files byte for
# byte, the exit status, and the standard output once its CR LF line ends are
# read back as the Linux build's LF (both write UTF-8; its part-file lines name
# the part files with the source's Z:\ folder).
#
#   run_case_wine.sh WINE_RUN PROGRAM CASE_DIR
#   run_case_wine.sh WINE_RUN PROGRAM --system-code-page CASES_DIR
#
# The second form runs the GBK tags case without --code-page, so the program
# takes the system's code page: under 936 it must do what the case
# gbk-tags-936 expects, under 1252 what gbk-tags-none expects (the ANSI code
# page comes from QARVEL_EXPECTED_ACP; exit status 77, skipped, without it).
set -euo pipefail
source "$(dirname "$0")/../../tools/script_lib.sh"
source "$(dirname "$0")/../e2e/case_files.sh"
wine_run=$1
program=$2
drop_code_page=0
if [[ $3 == --system-code-page ]]; then
  drop_code_page=1
  case ${QARVEL_EXPECTED_ACP:-} in
    936) case_dir=$4/gbk-tags-936 ;;
    1252) case_dir=$4/gbk-tags-none ;;
    *) echo "SKIP: QARVEL_EXPECTED_ACP is not 936 or 1252" >&2; exit 77 ;;
  esac
else
  case_dir=$3
fi
case_dir=$(cd "$case_dir" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-wine-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
win_dir="Z:${work//\//\\}"
[[ -f "$case_dir/source.xml" ]] && cp "$case_dir/source.xml" "$work/feed.xml"
[[ -d "$case_dir/before" ]] && cp -r "$case_dir/before/." "$work/"
read -r -a args <"$case_dir/args" || true
if ((drop_code_page)); then
  kept=()
  for ((i = 0; i < ${#args[@]}; i++)); do
    if [[ ${args[i]} == --code-page ]]; then ((++i)); else kept+=("${args[i]}"); fi
  done
  args=("${kept[@]}")
fi

mkdir "$work.out"
trap 'rm -rf "$work" "$work.out"' EXIT
status=0
"$wine_run" "$program" --quiet "${args[@]}" "$win_dir\\feed.xml" \
  >"$work.out/stdout" 2>"$work.out/stderr" </dev/null || status=$?

# The program's text as the Linux build writes it: LF, part files named as in
# the folder.
as_linux() {
  tr -d '\r' <"$1" | while IFS= read -r line; do
    printf '%s\n' "${line#"$win_dir\\"}"
  done
}

expected_status=$(cat "$case_dir/status")
[[ $status == "$expected_status" ]] || fail "exit status $status, expected $expected_status"
as_linux "$work.out/stdout" | cmp -s - "$case_dir/stdout" ||
  fail "stdout differs: $(cat -A "$work.out/stdout")"
if [[ -f "$case_dir/stderr" ]]; then
  # The failure text up to the system's own description, which is Windows'.
  expected=$(<"$case_dir/stderr")
  expected=${expected//@DIR@\//$win_dir\\}
  expected="${expected%%\". *}\". "
  actual=$(as_linux "$work.out/stderr")
  [[ $actual == "$expected"?* ]] || fail "stderr [$actual] does not start with [$expected]"
fi
check_case_files "$case_dir" "$work"
finish
