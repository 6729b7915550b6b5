#!/usr/bin/env bash
# --one-declaration: part 1 begins with the source's own XML declaration
# alone, so that a strict XML reader (Python's xml.dom.minidom here) takes
# every part file; without it part 1 carries the fixed declaration before the
# source's, which such a reader refuses. The other part files, and a source
# without a declaration of its own, come out as without the option.
#
#   cli_declaration.sh QARVEL_SPLIT
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

# feed DECLARATION: a well-formed feed of 10 items, with that first line.
feed() {
  printf '%s\n<rss version="2.0">\n<channel>\n<title>t &amp; u</title>\n' "$1"
  for ((i = 1; i <= 10; i++)); do
    printf '<item>\n<title>%d</title>\n<description>中文 %d</description>\n</item>\n' $i $i
  done
  printf '</channel>\n</rss>\n'
}

# parse LABEL FILE...: what minidom says of each file, "ok" and its items, or
# its error.
parse() {
  python3 - "$@" <<'PYTHON'
import sys, xml.dom.minidom
for path in sys.argv[1:]:
    try:
        document = xml.dom.minidom.parse(path)
        print(path, "ok", len(document.getElementsByTagName("item")))
    except Exception as error:
        print(path, error)
PYTHON
}

mkdir plain one
# first line | what minidom says of part 1 without the option (the byte-order
# mark, now on line 2, is no XML there)
while IFS='|' read -r first refusal; do
  first=${first//BOM/$'\xef\xbb\xbf'}
  label="source starting [$first]"
  rm -f plain/* one/*
  feed "$first" >plain/feed.xml
  cp plain/feed.xml one/feed.xml
  (cd plain && timeout 20 "$binary" --quiet --items 4 --lines 0 feed.xml >/dev/null) ||
    fail "$label: the run failed"
  (cd one && timeout 20 "$binary" --quiet --items 4 --lines 0 --one-declaration feed.xml >/dev/null) ||
    fail "$label: the run with --one-declaration failed"
  # Without: part 1 is refused for its second declaration, the others taken.
  [[ $(parse plain/feed_1.xml) == *"$refusal: line 2"* ]] ||
    fail "$label: without the option, part 1 gave [$(parse plain/feed_1.xml)]"
  [[ $(parse plain/feed_{2,3}.xml) == $'plain/feed_2.xml ok 4\nplain/feed_3.xml ok 2' ]] ||
    fail "$label: without the option, [$(parse plain/feed_{2,3}.xml)]"
  # With: every part taken, all the items in them; part 1 is the plain run's
  # without its first line, the fixed declaration; the others are the same.
  [[ $(parse one/feed_{1,2,3}.xml) == $'one/feed_1.xml ok 4\none/feed_2.xml ok 4\none/feed_3.xml ok 2' ]] ||
    fail "$label: with the option, [$(parse one/feed_{1,2,3}.xml)]"
  [[ ! -e one/feed_4.xml ]] || fail "$label: a fourth part file"
  [[ $(head -c 40 plain/feed_1.xml) == '<?xml version="1.0" standalone="yes"?>'$'\r' ]] ||
    fail "$label: the plain part 1 starts [$(head -c 40 plain/feed_1.xml)]"
  tail -n +2 plain/feed_1.xml | cmp -s - one/feed_1.xml || fail "$label: part 1 is not the plain one less its first line"
  cmp -s plain/feed_2.xml one/feed_2.xml && cmp -s plain/feed_3.xml one/feed_3.xml ||
    fail "$label: parts 2 and 3 differ from the plain run's"
done <<CASES
<?xml version="1.0" encoding="UTF-8"?>|XML or text declaration not at start of entity
BOM<?xml version="1.0"?>|not well-formed (invalid token)
CASES

# A source without a declaration of its own: as without the option.
rm -f plain/* one/*
feed '<!-- no declaration -->' >plain/feed.xml
cp plain/feed.xml one/feed.xml
(cd plain && timeout 20 "$binary" --quiet --lines 20 feed.xml >/dev/null) || fail "no declaration: the run failed"
(cd one && timeout 20 "$binary" --quiet --lines 20 --one-declaration feed.xml >/dev/null) ||
  fail "no declaration: the run with --one-declaration failed"
for part in plain/feed_*.xml; do
  cmp -s "$part" "one/${part#plain/}" || fail "no declaration: ${part#plain/} differs"
done
finish
