#!/usr/bin/env bash
# Fails when a Windows program imports a DLL of the compiler's runtime
# (libstdc++, libgcc, winpthread): every program must run on its own.
# Usage: check-imports.sh PROGRAM.exe...
set -euo pipefail
status=0
for program in "$@"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')
  [[ -n $dlls ]] || { echo "$program: no import table found" >&2; status=1; }
  if grep -Ei '^lib|stdc\+\+|gcc|pthread' <<<"$dlls"; then
    echo "$program imports the runtime DLLs above" >&2
    status=1
  fi
  echo "$program: $(tr '\n' ' ' <<<"$dlls")"
done
exit $status
