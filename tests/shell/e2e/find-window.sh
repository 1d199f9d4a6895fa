# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# Sourced by the runs that drive a program's windows with xdotool; expects fail().
# window TITLE waits for a visible window whose title is exactly TITLE and prints its id; it
# waits window_wait_tenths tenths of a second at most (30 s unless the run sets more).
# Searched again and again rather than with --sync: a window that goes away while xdotool looks
# at it (the greeting box closing) is an X error that ends xdotool.
window() {
  local id="" try tries=${window_wait_tenths:-300}
  for ((try = 0; try < tries; try++)); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window \"$1\""
  echo "$id"
}
