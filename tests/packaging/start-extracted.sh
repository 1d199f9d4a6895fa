#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# Unpacks the package into a temporary folder (nothing is installed on this machine) and starts
# the unpacked program on a private X display, as a desktop would: its greeting box shows with
# its text, read through the accessibility bus as a screen reader reads it, and the greeting and
# the main window carry the application icon. The program's database path points into /usr/share,
# where nothing is unpacked, so no lookup is tried here: that is the end-to-end test's part.
# Usage: start-extracted.sh OUTPUT_DIR
set -euo pipefail
if [ -z "${PUSTAKORA_PACKAGE_TEST_SESSION:-}" ]; then
  # A session bus of its own, for the accessibility bus the greeting is read from.
  PUSTAKORA_PACKAGE_TEST_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi
here=$(cd "$(dirname "$0")" && pwd)
out=$1
greeting_text="Telvoran LAB Kitab Suci Multi Bahasa V1.2.3.4.5.5.5, Enjoy :)"
main_caption="TelvoranLAB Bible V1.888888"

shopt -s nullglob
debs=("$out"/pustakora_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package in $out" >&2; exit 1; }

work=$(mktemp -d)
program_pid="" xvfb_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

dpkg-deb -x "${debs[0]}" "$work/root"
program="$work/root/usr/bin/pustakora"
[ -x "$program" ] || fail "no program in the package"

Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n 1 "$work/display")"

# Pages handed to a browser would only be recorded.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >> "%s/pages.log"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

PATH="$work/bin:$PATH" LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
program_pid=$!

source "$(dirname "$0")/../shell/e2e/find-window.sh"
has_icon() { # window-id: the window carries an icon of 48 px or more (waits up to 5 s)
  local properties
  for _ in $(seq 50); do
    properties=$(xprop -id "$1" _NET_WM_ICON)
    grep -qE 'Icon \((48|64|128|256) x ' <<<"$properties" && return 0
    sleep 0.1
  done
  return 1
}

greeting=$(window "Information")
text=$(/usr/bin/python3 "$here/read-box-text.py" pustakora Information) || fail "greeting not readable"
[ "$text" = "$greeting_text" ] || fail "the greeting reads \"$text\""
has_icon "$greeting" || fail "the greeting has no icon"

xdotool windowfocus --sync "$greeting"
xdotool key Return
main=$(window "$main_caption")
has_icon "$main" || fail "the main window has no icon"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
echo "extracted program: greeting and main window shown, both with the icon"
