#!/usr/bin/env bash
# The portable Windows zip as a user unpacks it.
#
#   zip_test.sh ZIP VERSION SOURCE_ROOT WINDOWS_BIN
#
# It must hold, in one folder qarvel-VERSION-win64, exactly qarvel.exe and
# qarvel-split.exe (the very files of the Windows build in WINDOWS_BIN, which
# its tests ran under Wine; each importing only system DLLs, so nothing else
# is needed), README.txt (Chinese and English in UTF-8 with its byte-order
# mark, which Notepad reads under every system locale; CR LF) and
# LICENSE.txt (the sources' LICENSE with CR LF; .txt so that Windows opens it).
set -euo pipefail
source "$(dirname "$0")/../../tools/script_lib.sh"
zip=$1
version=$2
root=$3
windows_bin=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-zip-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

folder=qarvel-$version-win64
[[ $(basename "$zip") == "$folder.zip" ]] || fail "package file name $(basename "$zip")"
entries=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
expected="$folder/LICENSE.txt
$folder/README.txt
$folder/qarvel-split.exe
$folder/qarvel.exe"
[[ $entries == "$expected" ]] || fail "the zip holds: $(tr '\n' ' ' <<<"$entries")"
unzip -q "$zip" -d "$work"
unpacked=$work/$folder

for program in qarvel.exe qarvel-split.exe; do
  cmp -s "$unpacked/$program" "$windows_bin/$program" ||
    fail "$program is not the Windows build's $windows_bin/$program"
done
"$root/tests/windows/check-imports.sh" "$unpacked/qarvel.exe" "$unpacked/qarvel-split.exe" ||
  fail "a program imports a runtime DLL"

# lines_end_in_crlf FILE: every line, the last included, ends with CR LF.
lines_end_in_crlf() {
  [[ $(tail -c 2 "$1" | od -An -tx1 | tr -d ' ') == 0d0a ]] &&
    ! tr -d '\r' <"$1" | cmp -s - "$1" &&
    [[ $(grep -c $'\r$' "$1") == $(wc -l <"$1") ]]
}
readme=$unpacked/README.txt
lines_end_in_crlf "$readme" || fail "README.txt's lines do not all end with CR LF"
[[ $(head -c 3 "$readme" | od -An -tx1 | tr -d ' ') == efbbbf ]] ||
  fail "README.txt does not start with UTF-8's byte-order mark"
if ! text=$(tail -c +4 "$readme" | iconv -f UTF-8 -t UTF-8); then
  fail "README.txt is not UTF-8 text"
fi
for words in "拆分xml for Mossbay" "窗口程序" "命令行程序" "Splits one large RSS-style XML feed" \
  "Zinnow $version" "LICENSE.txt" "在任何系统区域设置下都能正常显示" "read as such under"; do
  [[ $text == *"$words"* ]] || fail "README.txt does not say \"$words\""
done

lines_end_in_crlf "$unpacked/LICENSE.txt" || fail "LICENSE.txt's lines do not all end with CR LF"
tr -d '\r' <"$unpacked/LICENSE.txt" | cmp -s - "$root/LICENSE" || fail "LICENSE is not the sources' LICENSE"

finish "PASS: $(basename "$zip"): $(tr '\n' ' ' <<<"$entries")"
