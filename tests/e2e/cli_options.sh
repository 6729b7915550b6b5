#!/usr/bin/env bash
# The options mean what they say: counts in decimal digits only, and every
# usage error (exit status 2) says what was wrong, before anything is written.
#
#   cli_options.sh QARVEL_SPLIT
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
help='\nRun with --help for more information.'
printf '<rss>\n<item>\n1\n</item>\n<item>\n2\n</item>\n</rss>\n' >s16.xml
cp s16.xml ./-dash.xml

# exit status | standard error ("" for none, \n for a line end) | arguments,
# split at blanks
while IFS='|' read -r want_status want_err args; do
  read -r -a words <<<"$args"
  rm -f ./*_[0-9]*.xml
  run "${words[@]}"
  expect "[$args]" "$want_status" "${want_err//\\n/$'\n'}"
  if [[ $want_status == 2 ]] && compgen -G './*_[0-9]*.xml' >/dev/null; then
    fail "[$args]: a usage error, yet it wrote $(echo ./*_[0-9]*.xml)"
  fi
done <<CASES
2|qarvel-split: SOURCE is required: the feed file to split$help|
2|qarvel-split: SOURCE is required: the feed file to split$help|--quiet
0||--help
0||--version
3||--quiet --lines 010 s16.xml
0||--quiet --lines 8 s16.xml
2|qarvel-split: --lines takes a number in decimal digits, not '0x10'$help|--lines 0x10 s16.xml
2|qarvel-split: --lines takes a number in decimal digits, not '+16'$help|--lines +16 s16.xml
2|qarvel-split: --lines takes a number in decimal digits, not 'many'$help|--lines many s16.xml
0||--quiet --lines 0 s16.xml
2|qarvel-split: --lines '99999999999999999999' is too large: at most 9223372036854775807$help|--lines 99999999999999999999 s16.xml
2|qarvel-split: --lines '9223372036854775808' is too large: at most 9223372036854775807$help|--lines=9223372036854775808 s16.xml
2|qarvel-split: unknown option '-dash.xml'. To split a file of that name, write ./-dash.xml or -- -dash.xml$help|-dash.xml
2|qarvel-split: unknown option '--frobnicate'. To split a file of that name, write ./--frobnicate or -- --frobnicate$help|--frobnicate s16.xml
0||--quiet --lines 5 -- -dash.xml
0||--quiet --lines 5 ./-dash.xml
2|qarvel-split: one SOURCE only; unexpected: y z$help|x y z
2|qarvel-split: one SOURCE only; unexpected: y$help|-- x y
2|qarvel-split: --code-page: 1252 not in {936,none}$help|--code-page 1252 s16.xml
0||--quiet --lines 5 --max-bytes 1K s16.xml
2|qarvel-split: --max-bytes must be at least 1 byte$help|--max-bytes 0 s16.xml
2|qarvel-split: --max-bytes takes a size in bytes (decimal digits, K, M or G after them), not '-5'$help|--max-bytes -5 s16.xml
2|qarvel-split: --max-bytes takes a size in bytes (decimal digits, K, M or G after them), not 'G'$help|--max-bytes G s16.xml
2|qarvel-split: --max-bytes takes a size in bytes (decimal digits, K, M or G after them), not '12T'$help|--max-bytes 12T s16.xml
2|qarvel-split: --max-bytes is too large: at most 9223372036854775807 bytes$help|--max-bytes 8589934592G s16.xml
0||--quiet --items 1 --lines 0 s16.xml
0||--quiet --items 0 --lines 8 s16.xml
2|qarvel-split: --items takes a number in decimal digits, not '1e3'$help|--items 1e3 s16.xml
2|qarvel-split: --items '18446744073709551616' is too large: at most 9223372036854775807$help|--items 18446744073709551616 s16.xml
0||--quiet --threads 0 --lines 8 s16.xml
0||--quiet --threads 64 --lines 8 s16.xml
2|qarvel-split: --threads '1025' is too large: at most 1024$help|--threads 1025 s16.xml
2|qarvel-split: --threads takes a number in decimal digits, not 'all'$help|--threads all s16.xml
2|qarvel-split: --report: xml not in {text,json}$help|--report xml s16.xml
2|qarvel-split: --output-dir 'nowhere' does not exist: the folder must be there$help|--output-dir nowhere s16.xml
2|qarvel-split: --output-dir 's16.xml' is no folder$help|--output-dir s16.xml s16.xml
CASES

# No line limit: the 9-line source is split, into one part file of both
# items, or of one item each with --items 1.
run --quiet --lines 0 s16.xml
[[ $(cat out) == $'s16_1.xml\n行了，哥们' && $(grep -c '<item>' s16_1.xml) == 2 ]] ||
  fail "--lines 0 gave [$(cat out)]"
run --quiet --lines 0 --items 1 s16.xml
[[ $(grep -c '<item>' s16_1.xml) == 1 && $(grep -c '<item>' s16_2.xml) == 1 && ! -e s16_3.xml ]] ||
  fail "--lines 0 --items 1 gave [$(cat out)]"

# "--lines 010" is ten, not eight: the 9-line source is not split.
run --quiet --lines 010 s16.xml
[[ $(cat out) == "不用拆分" ]] || fail "--lines 010 gave [$(cat out)]"
run --version
grep -q '^qarvel-split [0-9]' out || fail "--version printed [$(cat out)]"
run --quiet --lines 2 -- -dash.xml
[[ -s ./-dash_1.xml ]] || fail "-- -dash.xml wrote no part file"
finish
