#!/usr/bin/env bash
# Limits of the system met while writing are write failures, with the part
# file and the system's reason on the line after the text; the part file that
# could not take its whole text never takes its name, those before it stay
# whole. A part
# file name that is a device is refused before anything is written to it.
#
#   cli_limits.sh QARVEL_SPLIT
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
{
  echo '<rss>'
  for ((i = 0; i < 20000; i++)); do printf '<item>\n<p>%d</p>\n</item>\n' $i; done
} >fs.xml
ln -s /dev/full full_1.xml
cp fs.xml full.xml

status=0
prlimit --fsize=200000 "$binary" --quiet --lines 60000 fs.xml >out 2>err || status=$?
expect "file-size limit" 1 $'Stream write error.\nqarvel-split: '"$work/fs_1.xml: File too large"
[[ ! -e fs_1.xml ]] || fail "file-size limit: fs_1.xml is left cut off"

run --quiet --lines 60000 full.xml
expect "full device" 1 "Cannot create file \"$work/full_1.xml\". Is a character device, not a regular file."

# A full disk part-way (a small tmpfs, where root may mount one): the part
# files in place are whole, listed and numbered from 1 without a gap; the
# first one that did not fit is named and nothing of it is left, nor of those
# being written beside it. (Several are written at once, so the first that
# fails may come a few before the last that would have fitted alone.)
mkdir disk
if mount -t tmpfs -o size=256k tmpfs disk 2>/dev/null; then
  trap 'umount "$work/disk"; rm -rf "$work"' EXIT
  cp fs.xml disk/feed.xml 2>/dev/null || head -c 200000 fs.xml >disk/feed.xml
  printf '</rss>\n' >>disk/feed.xml 2>/dev/null || true
  run --quiet --lines 3000 disk/feed.xml
  [[ $status == 1 ]] || fail "full disk: exit status $status, expected 1"
  [[ "$(head -1 err)" == "Stream write error." ]] || fail "full disk: said [$(cat err)]"
  parts=$(whole_parts "full disk" disk/feed)
  for ((n = 1; n <= parts; n++)); do
    [[ -e disk/feed_$n.xml ]] || fail "full disk: feed_$n.xml is missing below feed_$parts.xml"
  done
  [[ "$(tail -1 err)" == "qarvel-split: $work/disk/feed_$((parts + 1)).xml: No space left on device" ]] ||
    fail "full disk: said [$(cat err)] with $parts part files whole"
  [[ -z $(ls disk | grep -v '^feed_[0-9]*\.xml$' | grep -v '^feed\.xml$') ]] ||
    fail "full disk: left behind: $(ls disk)"
else
  echo "cli_limits.sh: no tmpfs to fill (not root?): the full-disk case is not run"
fi
finish
