#!/usr/bin/env bash
# Writes a UTF-8 text file as Windows Notepad reads it under every system
# locale: CR LF line ends and, for a text beyond ASCII, UTF-8's byte-order
# mark in front (an ASCII text, such as the license, stays as it is).
#
# Usage: windows-text.sh SOURCE OUTPUT
set -euo pipefail
{
  iconv -f ASCII -t ASCII "$1" >/dev/null 2>&1 || printf '\xEF\xBB\xBF'
  sed 's/$/\r/' "$1"
} >"$2.tmp"
mv "$2.tmp" "$2"
