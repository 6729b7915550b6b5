#!/usr/bin/env bash
# lintian on the Debian package: fails on any error or warning. Its
# informational tags are printed for the record (packaging/linux/CMakeLists.txt
# says how each is settled).
#
#   lintian_test.sh DEB
set -euo pipefail
# As root lintian says that it would rather not run as root; that line is
# not about the package.
lintian --fail-on error,warning --display-info --pedantic "$1" 2> >(grep -v 'root privileges' >&2)
echo "PASS: lintian found no error and no warning in $(basename "$1")"
