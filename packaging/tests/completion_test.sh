#!/usr/bin/env bash
# The bash completion in the Debian package, unpacked, as bash would use it:
# every option that qarvel-split --help names is completed, the values of
# --report and --code-page, folders for --output-dir, and for SOURCE the .xml
# and .rss files and folders only (also after --), and no shell option is
# left changed.
#
#   completion_test.sh DEB
set -euo pipefail
source "$(dirname "$0")/../../tools/script_lib.sh"
deb=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg -x "$deb" "$work/root"
completion=$work/root/usr/share/bash-completion/completions/qarvel-split
[[ -f $completion ]] || fail "no completion in the package at ${completion#"$work/root"}"

mkdir -p "$work/files/sub folder" "$work/files/out"
touch "$work/files/"{a.xml,B.RSS,c.txt,'with space.xml',feed.xml.bak}

# complete WORDS...: what the completion offers for the last word, sorted, one
# a line (the words as bash would split them, "=" apart).
complete_words() {
  (
    cd "$work/files"
    shopt -u extglob
    before=$(shopt -p)
    source "$completion"
    COMP_WORDS=(qarvel-split "$@")
    COMP_CWORD=$#
    _qarvel_split
    [[ $(shopt -p) == "$before" ]] || echo "SHELL OPTIONS CHANGED"
    printf '%s\n' "${COMPREPLY[@]}" | sort
  )
}

# expect_offer LABEL EXPECTED WORDS...
expect_offer() {
  local label=$1 want=$2
  shift 2
  local got
  got=$(complete_words "$@")
  [[ $got == "$want" ]] || fail "$label: offered [$got], expected [$want]"
}

expect_offer "options starting --o" $'--one-declaration\n--output-dir' --o
expect_offer "--report's values" $'json\ntext' --report ''
expect_offer "--report=j" json --report = j
expect_offer "--code-page's values" $'936\nnone' --lines 7 --code-page ''
expect_offer "a number" "" --items ''
expect_offer "--output-dir's folders" $'out\nsub folder' --output-dir ''
expect_offer "sources" $'B.RSS\na.xml\nout\nsub folder\nwith space.xml' --quiet ''
touch "$work/files/-x.xml"
expect_offer "sources after --" $'-x.xml' -- -x
rm "$work/files/-x.xml"

# Every option of --help.
help_options=$("$work/root/usr/bin/qarvel-split" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
offered=$(complete_words --)
for option in $help_options; do
  grep -qxF -- "$option" <<<"$offered" || fail "the completion does not offer $option"
done
finish "PASS: the completion offers the $(wc -w <<<"$help_options") options of --help and feed files"
