#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# Runs a command on a display of its own, 1920x1080, and ends that display before returning.
# Usage: with-xvfb.sh COMMAND [ARG...]
# Xvfb picks the number itself by binding it (-displayfd), and the server is waited for at the
# end: xvfb-run -a chooses by lock file alone and does not wait, so a run started just after
# another could take the number while the old server still held its socket. And the server
# never resets (-noreset): by default it resets whenever its last client leaves, and a client
# that connects meanwhile (the program starting while a script's xdotool or xprop has just
# looked for its window) cannot open the display.
set -euo pipefail
work=$(mktemp -d)
xvfb=""
finish() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
exec 3<> "$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp 2>"$work/xvfb.log" &
xvfb=$!
exec 3>&-
for _ in $(seq 300); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if ! [ -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"
status=0
"$@" || status=$?
exit "$status"
