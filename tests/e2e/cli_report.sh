#!/usr/bin/env bash
# --report json: one JSON object on standard output once the run has ended,
# whichever way, read back here by Python's json module and held against the
# part files on disk: after a completed run, a source with text left out, a
# failure, a stop, and for names that are not UTF-8.
#
#   cli_report.sh QARVEL_SPLIT MAKE_FEED
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
make_feed=$2

# check LABEL PYTHON: runs PYTHON with `report` (the JSON object that `out`
# holds, which must be all of it, on one line), `status` (the exit status)
# and `disk(prefix)` (the part files PREFIX_N.xml on disk, in number order,
# as name, lines, bytes, items); a failed assert fails the label.
check() {
  STATUS=$status python3 - "$1" "$2" <<'PYTHON' || fail "$1: the report is not as expected"
import json, os, re, sys

label, code = sys.argv[1], sys.argv[2]
text = open("out", "rb").read()
assert text.endswith(b"\n") and text.count(b"\n") == 1, "not one line: %r" % text[:200]
report = json.loads(text)
status = int(os.environ["STATUS"])

def disk(prefix):
    found = []
    pattern = re.compile(re.escape(os.fsencode(prefix)) + rb"_(\d+)\.xml$")
    for name in os.listdir(os.fsencode(os.path.dirname(prefix) or ".")):
        path = os.path.join(os.fsencode(os.path.dirname(prefix)), name)
        match = pattern.match(path)
        if match and os.path.isfile(path):
            data = open(path, "rb").read()
            items = sum(1 for line in data.split(b"\r\n") if b"<item>" in line)
            found.append((int(match.group(1)), path, data.count(b"\r\n"), len(data), items))
    return [(os.fsdecode(p), lines, size, items) for _, p, lines, size, items in sorted(found)]

def told(parts):
    return [(p["name"], p["lines"], p["bytes"], p["items"]) for p in parts]

try:
    exec(code)
except AssertionError as error:
    print("%s: %s\n%s" % (label, error, json.dumps(report, indent=1)[:3000]), file=sys.stderr)
    sys.exit(1)
PYTHON
}

# A completed run of a source with lines in no item and text after a NUL
# byte, under an item limit: every part file as it is on disk, the notes as
# standard error gives them.
{
  printf '<?xml version="1.0"?>\n<rss>\n<channel>\n'
  for ((i = 1; i <= 25; i++)); do
    printf '<item>\n<title>%d</title>\n</item>\n' $i
    ((i == 7)) && printf 'stray text\n'
  done
  printf '</channel>\n</rss>\n\0after the NUL'
} >feed.xml
nul=$(python3 -c 'print(open("feed.xml", "rb").read().index(b"\0") + 1)')
run --quiet --items 10 --lines 0 --report json feed.xml
expect "completed" 0 "qarvel-split: the text ends at a NUL byte, byte $nul (line 82); the 13 bytes after it were not read
qarvel-split: 1 line after the header is in no complete item and in no part file: line 25"
check "completed" '
assert report["outcome"] == "completed" and report["exit_status"] == status == 0
assert report["limits"] == {"lines": 0, "items": 10, "bytes": 0}
assert report["source"] == {"path": "feed.xml", "bytes": os.path.getsize("feed.xml"), "lines": 81}
assert [p["number"] for p in report["parts"]] == [1, 2, 3]
assert told(report["parts"]) == disk("feed"), (told(report["parts"]), disk("feed"))
assert [p["items"] for p in report["parts"]] == [10, 10, 5]
notes = report["notes"]
assert list(notes) == ["cut_at_nul", "lines_left_out"], notes
data = open("feed.xml", "rb").read()
assert notes["cut_at_nul"] == {"byte": data.index(b"\0") + 1, "line": 82, "unread_bytes": 13}
assert notes["lines_left_out"] == {"count": 1, "first_lines": [25]}
assert "failure" not in report and "interruption" not in report
'
# With --strict the same run ends with 5, and the report says so.
run --quiet --items 10 --lines 0 --report json --strict feed.xml
check "strict" 'assert report["exit_status"] == status == 5'

# A failure: part file 2's name is a folder. Part 1 is in place and in the
# report; the failure's text as standard error gives it; stale part files of
# an earlier run past it named.
rm -f feed_*.xml
mkdir feed_2.xml
cp feed.xml feed_3.xml
cp feed.xml feed_4.xml
run --quiet --items 10 --lines 0 --report json feed.xml
[[ $status == 1 ]] || fail "failure: exit status $status"
check "failure" '
assert report["outcome"] == "failed" and report["exit_status"] == status == 1
assert report["failure"] == {"message": "Cannot create file \"%s/feed_2.xml\". Is a directory."
                             % os.getcwd(), "cause": None}, report["failure"]
assert told(report["parts"]) == disk("feed")[:1] and report["parts"][0]["name"] == "feed_1.xml"
assert [p["number"] for p in report["parts"]] == [1]
assert report["source"] == {"path": "feed.xml", "bytes": None, "lines": 81}
assert report["notes"] == {"stale_parts": ["feed_3.xml", "feed_4.xml"]}, report["notes"]
'
rmdir feed_2.xml
rm -f feed_*.xml
# A source that cannot be opened: nothing known of it.
run --quiet --report json missing.xml
check "missing source" '
assert report["outcome"] == "failed" and report["exit_status"] == status == 1
assert report["failure"]["message"].startswith("Cannot open file")
assert report["source"] == {"path": "missing.xml", "bytes": None, "lines": None}
assert report["parts"] == [] and report["notes"] == {}
'

# A stop (SIGINT) during a long run: the report comes all the same, with the
# part files in place, which are those on disk.
"$make_feed" big.xml 40 >/dev/null
timeout 120 "$binary" --quiet --lines 40 --report json big.xml >out 2>err &
pid=$!
for ((i = 0; i < 30000; i++)); do
  [[ -e big_20.xml ]] && break
  sleep 0.001
done
kill -s INT $pid
status=0
wait $pid || status=$?
check "stop" '
assert report["outcome"] == "stopped" and report["exit_status"] == status == 130, status
assert report["interruption"] == {"number": 2, "name": "SIGINT"}
assert len(report["parts"]) >= 20
assert told(report["parts"]) == disk("big")
assert report["source"]["lines"] > 0 and report["source"]["bytes"] == os.path.getsize("big.xml")
'
rm -f big*

# A name that is not UTF-8 (拆分 in code page 936): its bytes come back
# whole from the hex, and they name the very file.
name=$'\xb2\xf0\xb7\xd6'
head -c 400 feed.xml >"$name.xml"
run --quiet --lines 5 --report json "$name.xml"
check "not UTF-8" '
parts = report["parts"]
assert report["source"]["path"] == {"hex": "b2f0b7d62e786d6c",
                                   "text": b"\xb2\xf0\xb7\xd6.xml".decode("utf-8", "replace")}
assert len(parts) > 1 and all(isinstance(p["name"], dict) for p in parts)
for part in parts:
    name = bytes.fromhex(part["name"]["hex"])
    assert os.path.isfile(name) and os.path.getsize(name) == part["bytes"], name
    assert part["name"]["text"] == name.decode("utf-8", "replace")
assert [bytes.fromhex(p["name"]["hex"]) for p in parts] == [os.fsencode(n) for n, *_ in
                                                            disk(os.fsdecode(b"\xb2\xf0\xb7\xd6"))]
'

# A usage error prints no report.
run --report json --lines x feed.xml
[[ $status == 2 && ! -s out ]] || fail "usage error: status $status, printed [$(cat out)]"
finish
