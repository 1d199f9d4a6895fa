#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# The program read by an AT-SPI client, on Xvfb with a private D-Bus session (the accessibility
# bus and its registry are started on demand by that session).
# Usage: run-accessibility.sh PROGRAM DATABASE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1 database=$2
mkdir -p "$(dirname "$database")"
rm -f "$database"
sqlite3 "$database" < "$here/fixture.sql"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
exec "$here/with-xvfb.sh" dbus-run-session -- /usr/bin/python3 "$here/accessibility.py" "$program"
