#!/usr/bin/env bash
# qarvel-split's exit statuses and failure texts for what a user may hand it.
#
#   exit_statuses.sh QARVEL_SPLIT
set -uo pipefail
binary=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir folder.xml
mkfifo pipe.xml
failed=0

# expect STATUS STDERR_TEXT ARGS... (STDERR_TEXT "" means: not checked)
expect() {
  local status=$1 text=$2
  shift 2
  timeout 20 "$binary" --quiet "$@" >out 2>err
  local got=$?
  if [[ $got != "$status" ]]; then
    echo "FAIL: $* gave $got, expected $status: $(cat err)" >&2
    failed=1
  elif [[ -n "$text" && "$(cat err)" != "$text" ]]; then
    echo "FAIL: $* said [$(cat err)], expected [$text]" >&2
    failed=1
  fi
}

"$binary" >/dev/null 2>&1
[[ $? == 2 ]] || { echo "FAIL: no arguments did not give 2" >&2; failed=1; }
expect 2 "" --lines 0 feed.xml
expect 2 "" --code-page 1252 feed.xml
expect 2 "" a.xml b.xml
expect 0 "" --help
expect 1 "Cannot open file \"$work/folder.xml\". Is a directory." folder.xml
expect 1 "Cannot open file \"$work/pipe.xml\". Invalid argument." pipe.xml
expect 1 "Cannot open file \"$work/   \". No such file or directory." "   "
expect 1 "Cannot open file \"\". No such file or directory." ""

# A part file that cannot be created: the failure comes after part 1.
printf '<rss>\n<item>\n1\n</item>\n<item>\n2\n</item>\n' >feed.xml
mkdir feed_2.xml
expect 1 "Cannot create file \"$work/feed_2.xml\". Is a directory." --lines 4 feed.xml
[[ "$(cat out)" == "feed_1.xml" ]] || { echo "FAIL: part 1 not listed: $(cat out)" >&2; failed=1; }
[[ -s feed_1.xml ]] || { echo "FAIL: part 1 missing" >&2; failed=1; }

"$binary" --version | grep -q '^qarvel-split [0-9]' || { echo "FAIL: --version" >&2; failed=1; }
exit $failed
