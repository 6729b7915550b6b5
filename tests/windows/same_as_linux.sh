#!/usr/bin/env bash
# qarvel-split.exe under Wine and the Linux build's qarvel-split on the same
# generated feeds (CR LF and LF line ends, several limits): the part files of
# both must be the same bytes, and so must their messages once the Windows
# program's CR LF are read as the Linux program's LF (both write UTF-8).
# Then the options that shape the part files (--items, --lines 0,
# --max-bytes, --one-declaration, --threads) and --output-dir: the part files
# of both the same bytes; their JSON reports (--report json), read by Python's
# json module, the same once the names are taken without their folders; an
# --output-dir that is no folder a usage error on both.
#
#   same_as_linux.sh WINE_RUN PROGRAM LINUX_TOOLS_DIR
set -euo pipefail
source "$(dirname "$0")/../../tools/script_lib.sh"
wine_run=$1
program=$2
linux_split=$3/qarvel-split
make_feed=$3/make_feed
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-same.XXXXXX")
trap 'rm -rf "$work"' EXIT

runs=0
for feed in "1 crlf" "1 lf"; do
  read -r megabytes ends <<<"$feed"
  for limit in 5000 977 40; do
    mkdir -p "$work/linux" "$work/windows"
    flag=()
    [[ $ends == lf ]] && flag=(--lf)
    "$make_feed" "$work/linux/feed.xml" "$megabytes" "${flag[@]}"
    cp "$work/linux/feed.xml" "$work/windows/feed.xml"

    (cd "$work/linux" && "$linux_split" --quiet --lines "$limit" --code-page 936 feed.xml \
      >../linux.out)
    "$wine_run" "$program" --quiet --lines "$limit" --code-page 936 \
      "Z:${work//\//\\}\\windows\\feed.xml" </dev/null >"$work/windows.out"
    windows_out=$(tr -d '\r' <"$work/windows.out" | sed 's|^Z:.*\\||')

    label="$ends feed, --lines $limit"
    parts=$(cd "$work/linux" && ls feed_*.xml | wc -l)
    if ! diff -r "$work/linux" "$work/windows" >/dev/null; then
      fail "$label: the part files differ"
    elif [[ $windows_out != "$(<"$work/linux.out")" ]]; then
      fail "$label: the output differs: [$windows_out]"
    else
      echo "$label: the same $parts part files"
    fi
    ((++runs))
    rm -rf "$work/linux" "$work/windows"
  done
done

((runs > 0)) || fail "no feed was compared"

win_work="Z:${work//\//\\}"
"$make_feed" "$work/feed.xml" 1 >/dev/null

# both LABEL OPTION...: each build splits a copy of the feed with the options
# (an --output-dir of "out" is a folder beside each copy), and the part files
# they wrote are compared.
both() {
  local label=$1 windows_args=() arg
  shift
  rm -rf "$work/linux" "$work/windows"
  mkdir -p "$work/linux/out" "$work/windows/out"
  cp "$work/feed.xml" "$work/linux/"
  cp "$work/feed.xml" "$work/windows/"
  for arg in "$@"; do
    [[ $arg == out ]] && arg="$win_work\\windows\\out"
    windows_args+=("$arg")
  done
  (cd "$work/linux" && "$linux_split" --quiet --code-page 936 "$@" feed.xml >../linux.out) ||
    fail "$label: the Linux build failed"
  "$wine_run" "$program" --quiet --code-page 936 "${windows_args[@]}" \
    "$win_work\\windows\\feed.xml" </dev/null >"$work/windows.out" ||
    fail "$label: the Windows build failed"
  local parts
  parts=$(find "$work/linux" -name 'feed_*.xml' | wc -l)
  ((parts > 1)) || fail "$label: only $parts part files"
  diff -r "$work/linux" "$work/windows" >/dev/null || fail "$label: the part files differ"
  echo "$label: the same $parts part files"
}

both "--items 100 --lines 0" --items 100 --lines 0
both "--items 7 --max-bytes 4K --lines 300" --items 7 --max-bytes 4K --lines 300
both "--one-declaration" --one-declaration --lines 977
both "--threads 1" --threads 1 --lines 977
both "--threads 64" --threads 64 --lines 977
both "--output-dir" --output-dir out --lines 977 --items 20
[[ -z $(find "$work/windows" -maxdepth 1 -name 'feed_*.xml') ]] ||
  fail "--output-dir: part files beside the source too"

# The reports, the part files' names without their folders.
both "--report json" --report json --items 50 --lines 0
python3 - "$work/linux.out" "$work/windows.out" <<'PYTHON' || fail "--report json: the reports differ"
import json, sys

def read(path):
    report = json.loads(open(path, "rb").read())
    for part in report["parts"]:
        part["name"] = part["name"].replace("\\", "/").rsplit("/", 1)[-1]
    report["source"]["path"] = report["source"]["path"].replace("\\", "/").rsplit("/", 1)[-1]
    return report

linux, windows = read(sys.argv[1]), read(sys.argv[2])
assert linux["outcome"] == "completed" and len(linux["parts"]) > 1, linux
assert linux == windows, (linux, windows)
PYTHON
echo "--report json: the same report"

# No folder: status 2 and nothing written, on Windows as on Linux.
touch "$work/a-file"
for dir in missing a-file; do
  status=0
  "$wine_run" "$program" --quiet --output-dir "$win_work\\$dir" "$win_work\\feed.xml" \
    </dev/null >/dev/null 2>"$work/err" || status=$?
  [[ $status == 2 ]] || fail "--output-dir $dir: exit status $status: $(cat "$work/err")"
done
[[ -z $(find "$work" -maxdepth 1 -name 'feed_*') ]] || fail "--output-dir: written with no folder"
finish
