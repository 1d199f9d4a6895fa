#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# End-to-end under a real window manager (icewm) on Xvfb: the same scenario, closing the main
# window the way a user does there.
# Usage: run-under-icewm.sh PROGRAM DATABASE close-box|alt+F4
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1 database=$2 how=$3
exec "$here/with-xvfb.sh" "$here/with-icewm.sh" \
  "$here/scenario.sh" "$program" "$database" "$here/close-with-icewm.sh" "$how"
