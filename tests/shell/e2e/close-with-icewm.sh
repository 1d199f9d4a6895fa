#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# Closes a managed window as a user does: a click on its title bar's close box, or Alt+F4.
# Usage: close-with-icewm.sh close-box|alt+F4 WINDOW-ID
set -euo pipefail
how=$1 window=$2
case "$how" in
  alt+F4)
    xdotool windowactivate --sync "$window"
    xdotool key --delay 30 alt+F4
    ;;
  close-box)
    # The frame's top extent is the title bar (with its border); the close box is its
    # rightmost button.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    top=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -E 's/.*= *[0-9]+, *[0-9]+, *([0-9]+),.*/\1/')
    xdotool mousemove --sync $((X + WIDTH - 12)) $((Y - top / 2 + 1)) click 1
    ;;
  *) echo "usage: $0 close-box|alt+F4 WINDOW-ID" >&2; exit 2 ;;
esac
