#!/usr/bin/env bash
# Limits of the system met while writing are write failures, with the part
# file and the system's reason on the line after the text.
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

run --quiet --lines 60000 full.xml
expect "full device" 1 $'Stream write error.\nqarvel-split: '"$work/full_1.xml: No space left on device"
finish
