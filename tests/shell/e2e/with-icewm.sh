#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# Runs a command with icewm managing the display; a close button alone on the right of each
# title bar, and no task bar, so that the close box stands at a known place.
set -euo pipefail
config=$(mktemp -d)
cat > "$config/preferences" <<'PREFS'
TitleButtonsLeft=""
TitleButtonsRight="x"
ShowTaskBar=0
PREFS
ICEWM_PRIVCFG="$config" icewm >"$config/icewm.log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; rm -rf "$config"' EXIT
# The manager owns the screen once it has set the supporting-window property on the root. A
# machine busy with a parallel build can take seconds to get there; a manager that died says why.
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 $wm 2>/dev/null || break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  if kill -0 $wm 2>/dev/null; then echo "icewm did not start within 30 s" >&2; else echo "icewm ended:" >&2; fi
  cat "$config/icewm.log" >&2
  exit 1
fi
"$@"
