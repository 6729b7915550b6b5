#!/usr/bin/env bash
# Writes a UTF-8 text file as Windows Notepad reads it best: code page 936
# bytes (the system's ANSI code page on the systems Qarvel is made for) and
# CR LF line ends. Fails on a character that code page 936 lacks.
#
# Usage: windows-text.sh SOURCE OUTPUT
set -euo pipefail
iconv -f UTF-8 -t CP936 "$1" | sed 's/$/\r/' >"$2.tmp"
mv "$2.tmp" "$2"
