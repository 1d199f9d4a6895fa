#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# Runs a command on a display of its own, 1920x1080, and ends that display before returning.
# Usage: with-xvfb.sh COMMAND [ARG...]
# Xvfb picks the number itself by binding it (-displayfd), and the server is waited for at the
# end: xvfb-run -a chooses by lock file alone and does not wait, so a run started just after
# another could take the number while the old server still held its socket, and its clients
# then reached the dying server ("Can't open display").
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
# The server is asked for before the command runs: a display a client cannot open (seen once in
# CI, on :0, with nothing else on the machine using it) is given up and another started.
display=""
for attempt in 1 2 3 4 5; do
  : > "$work/display"
  exec 3<> "$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 2>"$work/xvfb.log" &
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
  display=":$(head -n 1 "$work/display")"
  if xdpyinfo -display "$display" >/dev/null 2>"$work/xdpyinfo.log"; then
    break
  fi
  echo "display $display cannot be opened (attempt $attempt):" >&2
  cat "$work/xdpyinfo.log" "$work/xvfb.log" >&2
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
  display=""
  sleep 1
done
[ -n "$display" ] || exit 1
export DISPLAY=$display
status=0
"$@" || status=$?
exit "$status"
