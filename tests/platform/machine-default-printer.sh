#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# The machine's default printer as this process's user sees it, noted before the printing tests
# and compared after them: the tests print on a scheduler of their own and must leave the
# machine's scheduler, its default printer and the lpoptions files as they found them.
#   machine-default-printer.sh note FILE      writes the state to FILE
#   machine-default-printer.sh compare FILE   fails, showing the difference, if it changed
set -euo pipefail
export LC_ALL=C

state() {
  echo "scheduler: $(lpstat -r 2>&1)"
  echo "default: $(lpstat -d 2>&1)"
  # What lpoptions -d and lpadmin -d of a root user write, and a user's own choice.
  local file
  for file in /etc/cups/lpoptions "${HOME:-/nonexistent}/.cups/lpoptions"; do
    if [ -e "$file" ]; then
      echo "$file: $(sha256sum < "$file" | cut -d' ' -f1)"
    else
      echo "$file: none"
    fi
  done
}

[ $# -eq 2 ] || { echo "usage: $0 note|compare FILE" >&2; exit 2; }
case $1 in
  note)
    state > "$2"
    cat "$2"
    ;;
  compare)
    [ -f "$2" ] || { echo "no state noted in $2: run this with the printing tests' fixture" >&2; exit 1; }
    if ! diff -u --label before --label after "$2" <(state); then
      echo "the printing tests changed the machine's printer settings" >&2
      exit 1
    fi
    rm -f -- "$2"
    ;;
  *)
    echo "usage: $0 note|compare FILE" >&2
    exit 2
    ;;
esac
