#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# End-to-end: the real program under Xvfb, driven by keyboard as a user would.
# Usage: run-under-xvfb.sh PROGRAM DATABASE X11-CLOSE-TOOL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/with-xvfb.sh" "$here/scenario.sh" "$@"
