#!/usr/bin/env bash
# Installs the named Debian packages that are not installed yet.
# Usage: tools/ensure-packages.sh PACKAGE...
set -euo pipefail
source "$(dirname "$0")/script_lib.sh"

missing=()
for package in "$@"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0

echo "Installing: ${missing[*]}" >&2
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
