#!/usr/bin/env bash
# --output-dir DIR: the part files go into DIR under the names they would have
# beside the source, byte for byte the same; DIR must be a folder, or nothing
# is written at all; in DIR as beside the source, part files of an earlier run
# are named, temporary files of a killed one removed, and a name that is the
# source under another name is refused.
#
#   cli_output_dir.sh QARVEL_SPLIT
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
mkdir src beside
{
  echo '<rss>'
  for ((i = 1; i <= 5; i++)); do printf '<item>\n<p>%d</p>\n</item>\n' $i; done
  echo '</rss>'
} >src/feed.xml
cp src/feed.xml original.xml
help=$'\nRun with --help for more information.'
# What the source gives beside it, to hold the other runs against.
cp src/feed.xml beside/feed.xml
(cd beside && timeout 20 "$binary" --quiet --lines 7 feed.xml >/dev/null) || fail "the plain run failed"
[[ $(ls beside) == $'feed.xml\nfeed_1.xml\nfeed_2.xml\nfeed_3.xml' ]] || fail "the plain run wrote: $(ls beside)"

# same_parts LABEL FOLDER: FOLDER holds the part files of the plain run, the
# very bytes.
same_parts() {
  local n
  for n in 1 2 3; do
    cmp -s "beside/feed_$n.xml" "$2/feed_$n.xml" || fail "$1: $2/feed_$n.xml differs or is missing"
  done
}
# nothing_written LABEL: no part file anywhere under the work folder.
nothing_written() {
  [[ -z $(find . -name 'feed_*' -not -path './beside/*') ]] ||
    fail "$1: wrote $(find . -name 'feed_*' -not -path './beside/*')"
}

# No folder: a usage error, and nothing is written.
touch a-file
for dir in missing a-file src/feed.xml; do
  run --quiet --lines 7 --output-dir "$dir" src/feed.xml
  if [[ -e $dir ]]; then
    expect "$dir" 2 "qarvel-split: --output-dir '$dir' is no folder$help"
  else
    expect "$dir" 2 "qarvel-split: --output-dir '$dir' does not exist: the folder must be there$help"
  fi
  nothing_written "$dir"
done

# A folder, named with and without a separator at its end, relative and
# absolute: the plain run's part files under their names there, listed so.
mkdir parts
for dir in parts parts/ "$work/parts"; do
  rm -f parts/*
  run --quiet --lines 7 --output-dir "$dir" src/feed.xml
  expect "$dir" 0 ""
  [[ $(cat out) == "${dir%/}/feed_1.xml"$'\n'"${dir%/}/feed_2.xml"$'\n'"${dir%/}/feed_3.xml"$'\n'行了，哥们 ]] ||
    fail "$dir: listed [$(cat out)]"
  same_parts "$dir" parts
  [[ ! -e src/feed_1.xml ]] || fail "$dir: a part file beside the source as well"
done
# The source's own folder, as "." from there: the same as without the option.
rm -f parts/*
(cd src && timeout 20 "$binary" --quiet --lines 7 --output-dir . feed.xml >../out 2>../err) ||
  fail "the source's own folder: exit status $?"
[[ $(head -n 1 out) == ./feed_1.xml ]] || fail "the source's own folder: listed [$(cat out)]"
same_parts "the source's own folder" src
rm -f src/feed_*.xml
# A folder that is a link to one: followed, as any path to a folder is.
ln -s parts link
run --quiet --lines 7 --output-dir link src/feed.xml
expect "a link to a folder" 0 ""
same_parts "a link to a folder" parts
[[ -L link && $(head -n 1 out) == link/feed_1.xml ]] || fail "a link to a folder: [$(cat out)]"

# Part files of an earlier, longer run in DIR are named (not those beside the
# source); the temporary files that a killed run left there are removed.
rm -f parts/*
for n in 4 5; do cp original.xml "parts/feed_$n.xml"; done
cp original.xml src/feed_4.xml
touch -d '2 hours ago' parts/feed_6.xml.0123456789abcdef.qarvel-tmp \
  parts/feed_9.xml.fedcba9876543210.qarvel-tmp
run --quiet --lines 7 --output-dir parts src/feed.xml
expect "stale parts" 0 "qarvel-split: part files that this run did not write are beside it: parts/feed_4.xml, parts/feed_5.xml (left as they are)"
same_parts "stale parts" parts
[[ -z $(ls parts | grep qarvel-tmp) ]] || fail "stale parts: left $(ls parts | grep qarvel-tmp)"
cmp -s parts/feed_4.xml original.xml || fail "stale parts: parts/feed_4.xml was touched"
rm -f src/feed_4.xml

# The source under another name in DIR (a hard link, a symbolic link) is
# refused as part file 2: the source stays as it was.
for link in "ln" "ln -s"; do
  rm -f parts/*
  $link "$work/src/feed.xml" parts/feed_2.xml
  run --quiet --lines 7 --output-dir parts src/feed.xml
  expect "$link to the source" 1 "Cannot create file \"$work/parts/feed_2.xml\". Device or resource busy."$'\n'"qarvel-split: that name leads to the source itself: a part file never replaces its source"
  cmp -s src/feed.xml original.xml || fail "$link to the source: the source changed"
  [[ $(cat out) == parts/feed_1.xml ]] || fail "$link to the source: listed [$(cat out)]"
done

# A folder the user may not write to: the first part file cannot be created,
# and nothing is left in it. (Root may write anywhere; the case runs as
# nobody then, where the system lets it.)
mkdir ro && chmod 555 ro
as_user=()
if ((EUID == 0)); then
  chmod 755 "$work" src && chmod 644 src/feed.xml
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
status=0
timeout 20 "${as_user[@]}" "$binary" --quiet --lines 7 --output-dir ro src/feed.xml >out 2>err ||
  status=$?
if ((EUID == 0)) && [[ $status == 1 && $(cat err) == *"Operation not permitted"* ]]; then
  echo "cli_output_dir.sh: cannot run as nobody here: the read-only folder is not tried"
else
  expect "a read-only folder" 1 "Cannot create file \"$work/ro/feed_1.xml\". Permission denied."
  [[ -z $(ls -A ro) ]] || fail "a read-only folder: left $(ls -A ro)"
fi
finish
