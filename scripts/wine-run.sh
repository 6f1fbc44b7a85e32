#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# wine-run.sh PREFIX PROGRAM [ARG...]: runs a Windows program under Wine,
# quietly, in the Wine prefix PREFIX, which it makes on first use. The Windows
# build's emulator, so that ctest runs the cross-built tests.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
# Wine would offer to install its .NET and HTML engines into a new prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Tests started at once must not make the prefix twice.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  [ -f "$WINEPREFIX/system.reg" ] || { wineboot --init && wineserver --wait; } >/dev/null 2>&1
  exec 9>&-
fi
exec wine "$@"
