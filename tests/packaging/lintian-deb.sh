#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# Debian's package checker: no error and no warning (a program without its manual page is one).
# Usage: lintian-deb.sh OUTPUT_DIR
set -euo pipefail
out=$1
shopt -s nullglob
debs=("$out"/pustakora_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package in $out" >&2; exit 1; }
if ! report=$(lintian --display-info --fail-on none "${debs[0]}" 2>&1); then
  echo "$report"
  echo "FAIL: lintian did not finish its checks" >&2
  exit 1
fi
report=$(grep -v '^running with root privileges' <<<"$report" || true)
echo "$report"
kept=$(grep -E '^[EW]: ' <<<"$report" || true)
[ -z "$kept" ] || { echo "FAIL: lintian reports errors or warnings:" >&2; echo "$kept" >&2; exit 1; }
echo "lintian: no errors, no warnings"
