#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# Greeting, a passage lookup, a save through the save dialog, and the farewell.
set -euo pipefail
program=$1 database=$2
closeTool=("${@:3}") # a command and its first arguments; the window id is appended

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A stand-in browser opener that only records the pages handed to it. Each page gets an opener
# process of its own, started in the order the program hands them over but free to write in any
# order: each line carries its process id, which the system hands out in increasing order.
mkdir -p "$work/bin"
cat > "$work/bin/xdg-open" <<STUB
#!/bin/sh
echo "\$\$ \$1" >> "$work/pages.log"
STUB
chmod +x "$work/bin/xdg-open"

# The scripture fixture at the path compiled into the program.
mkdir -p "$(dirname "$database")"
rm -f "$database"
sqlite3 "$database" < "$(dirname "$0")/fixture.sql"
# As an import may leave it: in WAL mode, which the windows' connection settings turn into a
# rollback journal with their first lookup.
sqlite3 "$database" "PRAGMA journal_mode=WAL" > /dev/null

source "$(dirname "$0")/find-window.sh"
press() { # window-id keys...
  local id=$1; shift
  xdotool windowfocus --sync "$id"
  xdotool key --delay 30 "$@"
}
type_into() { # window-id text: replaces the focused field's text
  xdotool key --delay 30 ctrl+a
  xdotool type --delay 20 "$2"
}

PATH="$work/bin:$PATH" LC_ALL=C.UTF-8 LANG=C.UTF-8 "$program" &
pid=$!

greeting=$(window "Information")
press "$greeting" Return

main=$(window "TelvoranLAB Bible V1.888888")
xdotool windowfocus --sync "$main"
# Tab order: search field (focused first), "Cari <<", listing, book, chapter, "Cari ayat",
# "Simpan", first verse, last verse.
press "$main" Tab Tab Tab
type_into "$main" "Kejadian"
press "$main" Tab
type_into "$main" "1"
press "$main" Tab Tab Tab
type_into "$main" "1"
press "$main" Tab
type_into "$main" "3"
# Back to "Cari <<" and press it with Enter; "Simpan" below with Space.
press "$main" shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Return
# On to "Simpan".
press "$main" Tab Tab Tab Tab Tab space

dialog=$(window "TelvoranLAB Bible SaveFile")
saved="$work/saved listing.txt"
press "$dialog" ctrl+a
xdotool type --delay 20 "$saved"
press "$dialog" Return

for _ in $(seq 100); do [ -s "$saved" ] && break; sleep 0.1; done
[ -s "$saved" ] || fail "nothing was saved"

expected="$work/expected.txt"
# The main window saves UTF-8 with its mark here; the lines end in CR LF.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' "$(dirname "$0")/saved-listing.txt"; } > "$expected"
if ! cmp "$expected" "$saved"; then
  echo "--- expected"; od -c "$expected" | head -40
  echo "--- saved"; od -c "$saved" | head -40
  fail "saved file differs"
fi

"${closeTool[@]}" "$main"
farewell=$(window "Information")
press "$farewell" Return

for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after the farewell"
wait "$pid" || fail "the program exited with an error"
pid=""
# Every window's connection is closed as the program ends: nothing is left beside the file.
left=$(find "$(dirname "$database")" -maxdepth 1 -name "$(basename "$database")-*")
[ -z "$left" ] || fail "left beside the scripture file: $left"

for _ in $(seq 50); do [ "$(wc -l < "$work/pages.log" 2>/dev/null || echo 0)" -ge 2 ] && break; sleep 0.1; done
printf '%s\n' "https://www.youtube.com/@TelvoranLAB" "https://telvoranlab.example/toko" > "$work/pages.expected"
sleep 0.5 # an opener too many would have written by now
sort -n "$work/pages.log" | cut -d' ' -f2- > "$work/pages.opened"
cmp "$work/pages.expected" "$work/pages.opened" || { cat "$work/pages.log"; fail "pages handed to the browser"; }
echo "end-to-end: passed"
