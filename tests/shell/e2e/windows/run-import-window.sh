#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# The import window end to end under Wine, as installed: the installer run silently into a fresh
# prefix; the window's answers to --help and to a wrong option; then the window started through
# its Start-menu entry with a zip and then with a USFM folder (as when they are dropped on the
# entry), its edition chosen by keyboard and "Impor" clicked with the mouse, importing into the
# installed scripture file under Program Files; its closing box read; the installed reader
# finding the imported first verse by a lookup; and the uninstaller keeping the file the import
# changed.
# Everything on a private Xvfb display, driven with xdotool (Wine offers no accessibility bus).
# Usage: run-import-window.sh INSTALLER WINE-RUNNER DATABASE-PATH (the Windows path of the file)
set -euo pipefail
installer=$1 run=$2 dbWindowsPath=$3
wine_user=$("$run" --user)

work=$(mktemp -d /tmp/pustakora-wine-import.XXXXXX)
chmod 755 "$work"
xvfb="" pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  WINEPREFIX="$work/prefix" "$run" --stop >/dev/null 2>&1 || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/shell/e2e/windows/wine-desktop.sh
. "$(dirname "$0")/wine-desktop.sh"
start_display
use_truetype_fonts

# A stand-in opener: the reader's farewell hands its pages to xdg-open, found on the Unix PATH.
mkdir -p "$work/bin" "$work/prefix"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/xdg-open"
chmod 755 "$work/bin/xdg-open"
chown "$wine_user:$wine_user" "$work/prefix"
# As installed: no Qt or runtime DLLs from outside the program folder.
export WINEPREFIX="$work/prefix" PATH="$work/bin:$PATH" PUSTAKORA_WINE_BARE=1
replace_named_fonts

db=$(unix_path "$dbWindowsPath")
programWindowsDir=${dbWindowsPath%\\*}     # the data folder ...
programWindowsDir=${programWindowsDir%\\*} # ... and the program's folder above it
programDir=$(unix_path "$programWindowsDir")
window_exe="$programWindowsDir\\pustakora-import-window.exe"
startMenuWindows='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
entry="$startMenuWindows\\Tambah terjemahan.lnk"

"$run" "$installer" /S || fail "the installer failed"
[ -f "$programDir/pustakora-import-window.exe" ] || fail "no pustakora-import-window.exe in $programDir"
[ -f "$(unix_path "$entry")" ] || fail "no Start-menu entry \"Tambah terjemahan\""
[ -f "$db" ] || fail "no scripture file at $dbWindowsPath"
original=$(sha256sum "$db" | cut -d' ' -f1)

# --- The command line: answered on the output it was given, never a window left waiting -----
# (seconds enough for Wine's first start; a program that waits for a click does not end at all)
help_status=0
timeout 120 "$run" "$window_exe" --help > "$work/help.out" 2> "$work/help.err" || help_status=$?
[ "$help_status" = 124 ] && fail "--help did not end"
[ "$help_status" = 0 ] || fail "--help ended with $help_status: $(cat "$work/help.err")"
head -n 1 "$work/help.out" | grep -qxF 'Pemakaian: pustakora-import-window [--database BERKAS] [SUMBER]' ||
  fail "--help printed: $(cat "$work/help.out")"
# The default it names is the installed reader's own file.
grep -qF "(bawaan: $dbWindowsPath)" "$work/help.out" || fail "--help names another default: $(cat "$work/help.out")"
wrong_status=0
timeout 120 "$run" "$window_exe" --databse "$dbWindowsPath" > "$work/wrong.out" 2> "$work/wrong.err" || wrong_status=$?
[ "$wrong_status" = 124 ] && fail "a wrong option left the window waiting"
[ "$wrong_status" = 2 ] || fail "a wrong option ended with $wrong_status"
grep -qxF 'pustakora-import-window: pilihan tidak dikenal: --databse' "$work/wrong.err" ||
  fail "a wrong option said: $(cat "$work/wrong.err")"
[ -s "$work/wrong.out" ] && fail "a wrong option wrote to the output: $(cat "$work/wrong.out")"
[ "$(sha256sum "$db" | cut -d' ' -f1)" = "$original" ] || fail "the command line alone changed the scripture file"

# --- The window --------------------------------------------------------------------------------
# Sources under Devanagari names, in the project's own wording, unlike anything the sample file
# holds: a USFM folder of two Indonesian verses for the main window's edition, and a zip of one
# Hindi verse for the Hindi one.
first='Mula-mula Allah membentuk cakrawala dan daratan.'
second='Daratan itu masih sunyi, dan angin Allah berhembus di atas samudra.'
hindi='शुरू में परमेश्वर ने आकाश और धरती रची।'
source="$work/स्रोत पाठ"
mkdir "$source"
printf '\\id GEN\n\\c 1\n\\p\n\\v 1 %s\n\\v 2 %s\n' "$first" "$second" > "$source/उत्पत्ति.usfm"
zip="$work/हिन्दी पाठ.zip"
python3 - "$zip" "$hindi" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("पाठ/01-GEN.usfm", f"\\id GEN\n\\c 1\n\\p\n\\v 1 {sys.argv[2]}\n")
PY
chmod -R a+rX "$source" "$zip"

# Started as the Start menu starts it: the shell opening the entry, here with the source as when
# it is dropped on the entry; `start /wait` ends with the window's exit status. The edition is
# chosen by keyboard (Alt+E to its list, then the keys given), "Impor" clicked with the mouse,
# and the closing box must hold the lines given.
import_with_window() { # source edition-keys box-line...
  local source=$1 keys=$2 main box line said
  shift 2
  "$run" start /wait "$entry" "$(windows_path "$source")" &
  pid=$!
  main=$(window "Tambah terjemahan")
  sleep 3 # the source given at the start is read before "Impor" accepts it
  # shellcheck disable=SC2086 # the keys are words
  press "$main" alt+e $keys
  # "Impor" is the first of the three buttons at the bottom right ("Impor", "Batal", "Tutup"),
  # each the style's smallest push button, laid out with the style's own margins.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  local click_x=$((X + WIDTH - 11 - 75 - 6 - 75 - 6 - 37)) click_y=$((Y + HEIGHT - 11 - 12))
  boxes() { xdotool search --onlyvisible --name '^Tambah terjemahan$' 2>/dev/null | grep -vx "$main" || true; }
  box=""
  for _ in 1 2 3; do
    xdotool mousemove --sync "$click_x" "$click_y" click 1
    for _ in $(seq 100); do box=$(boxes | head -n 1); [ -n "$box" ] && break 2; sleep 0.2; done
  done
  [ -n "$box" ] || fail "no box after \"Impor\" was clicked for $source"
  # The box's text, as Windows copies a message box with Ctrl+C, read through the X clipboard.
  press "$box" ctrl+c
  said=$(python3 -c 'import tkinter; root = tkinter.Tk(); root.withdraw(); print(root.clipboard_get())' 2>&1) ||
    fail "the clipboard could not be read: $said"
  for line in "Tambah terjemahan" "$@"; do
    grep -qxF "$line" <<< "$said" || fail "the box read: $said"
  done
  press "$box" Return
  for _ in $(seq 100); do [ -z "$(boxes)" ] && break; sleep 0.2; done
  [ -z "$(boxes)" ] || fail "the box stayed after Return"
  # Escape closes the window, and the program with it.
  press "$main" Escape
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the window did not end on Escape"
  wait "$pid" || fail "the window ended with an error"
  pid=""
  "$run" --wait
}

# The zip into the second edition (Hindi), the folder into the main window's.
import_with_window "$zip" "Home Down" 'Hindi telah diimpor: 1 baris, 1 kitab, 1 pasal.'
import_with_window "$source" Home 'Indonesia telah diimpor: 2 baris, 1 kitab, 1 pasal.' \
  'Edisi ini siap di Pustakora saat Pustakora dibuka lagi.'

# What the file holds now: the two verses, with the edition's own book name, and nothing beside it.
rows=$(sqlite3 "$db" "SELECT Book || '|' || Chapter || '|' || Versecount || '|' || verse FROM bible ORDER BY rowid")
[ "$rows" = "$(printf 'Kejadian|1|1|%s\nKejadian|1|2|%s' "$first" "$second")" ] || fail "the edition holds: $rows"
rows=$(sqlite3 "$db" "SELECT Chapter || '|' || Versecount || '|' || verse FROM bible_hindi")
[ "$rows" = "1|1|$hindi" ] || fail "the Hindi edition holds: $rows"
left=$(find "$(dirname "$db")" -name "$(basename "$db")-*")
[ -z "$left" ] || fail "left beside the scripture file: $left"

# --- The reader finds the first verse ----------------------------------------------------------
"$run" "$programWindowsDir\\pustakora.exe" &
pid=$!
greeting=$(window "Information")
press "$greeting" Return
reader=$(window "TelvoranLAB Bible V1.888888")
look_up "$reader" Kejadian 1 1 2
save_listing "$reader" 'C:\listing.txt'
# The listing wraps its long lines after a space; joined again, it is the lookup's lines.
python3 - "$(unix_path 'C:\listing.txt')" "$first" "$second" <<'PY' || fail "the reader's listing differs"
import sys
path, first, second = sys.argv[1:4]
data = open(path, "rb").read()
text = data[3:].decode("utf-8") if data.startswith(b"\xef\xbb\xbf") else data.decode("cp1252")
lines = text.replace(" \r\n", " ").split("\r\n")
expected = ["Kejadian pasal : 1 ayat : 1-2", f"Kejadian-1:1--{first}", f"Kejadian-1:2--{second}",
            "TelvoranLAB Alkitab B.Indonesia"]
if [l for l in lines if l] != expected:
    sys.exit(f"listing: {lines!r}")
PY
press "$reader" alt+F4
farewell=$(window "Information")
press "$farewell" Return
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the reader did not end after the farewell"
wait "$pid" || fail "the reader exited with an error"
pid=""

# --- The uninstaller ---------------------------------------------------------------------------
# The import made the file the user's: it differs from the one the installer brought, so the
# uninstaller keeps it, with what was imported.
[ "$(sha256sum "$db" | cut -d' ' -f1)" != "$original" ] || fail "the import left the file as installed"
{ "$run" "$programWindowsDir\\uninstall.exe" /S && "$run" --wait; } || fail "the uninstaller failed"
[ -e "$programDir/pustakora-import-window.exe" ] && fail "the import window is still installed"
[ -e "$(unix_path "$entry")" ] && fail "the import window's Start-menu entry is still there"
[ -f "$db" ] || fail "the uninstaller deleted the scripture file the import changed"
[ "$(sqlite3 "$db" "SELECT verse FROM bible WHERE Versecount = 1")" = "$first" ] ||
  fail "the kept scripture file lost the import"
echo "import window end to end under Wine: passed"
