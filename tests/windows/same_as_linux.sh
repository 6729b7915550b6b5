#!/usr/bin/env bash
# qarvel-split.exe under Wine and the Linux build's qarvel-split on the same
# generated feeds (CR LF and LF line ends, several limits): the part files of
# both must be the same bytes, and so must their messages once the Windows
# program's CR LF are read as the Linux program's LF (both write UTF-8).
#
#   same_as_linux.sh WINE_RUN PROGRAM LINUX_TOOLS_DIR
set -euo pipefail
wine_run=$1
program=$2
linux_split=$3/qarvel-split
make_feed=$3/make_feed
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-same.XXXXXX")
trap 'rm -rf "$work"' EXIT

failed=0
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
      echo "FAIL: $label: the part files differ" >&2
      failed=1
    elif [[ $windows_out != "$(<"$work/linux.out")" ]]; then
      echo "FAIL: $label: the output differs: [$windows_out]" >&2
      failed=1
    else
      echo "$label: the same $parts part files"
    fi
    ((++runs))
    rm -rf "$work/linux" "$work/windows"
  done
done
((runs > 0)) && exit $failed
