#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# The import window and then the reader, on Xvfb with a private D-Bus session (the accessibility
# bus and its registry are started on demand by that session).
# Usage: run-import-window.sh WINDOW-PROGRAM READER-PROGRAM DATABASE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8 LANG=C.UTF-8
exec "$here/../../shell/e2e/with-xvfb.sh" dbus-run-session -- /usr/bin/python3 "$here/import-window.py" "$@"
