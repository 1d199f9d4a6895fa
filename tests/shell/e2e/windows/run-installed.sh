#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# End-to-end under Wine: the installer run silently into a fresh prefix, then the installed
# program on a private Xvfb display, driven by keyboard as a user would: the greeting, a passage
# lookup, a save through the system's save dialog compared byte for byte, the listing printed
# through Wine's PostScript driver to a PDF queue and read back, and the farewell with its two
# pages handed to the opener; on the way, the application title. Then the uninstaller, which
# must keep the scripture file the user replaced, and remove the one it brought when nobody
# touched it.
# Usage: run-installed.sh INSTALLER WINE-RUNNER DATABASE-PATH (the Windows path of the file)
set -euo pipefail
installer=$1 run=$2 dbWindowsPath=$3
wine_user=$("$run" --user)

work=$(mktemp -d /tmp/pustakora-wine-e2e.XXXXXX)
chmod 755 "$work"
xvfb="" pid="" cupsd="" cupsPdfConf=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  WINEPREFIX="$work/prefix" "$run" --stop >/dev/null 2>&1 || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "$cupsd" ] && kill "$cupsd" 2>/dev/null && wait "$cupsd" 2>/dev/null || true
  [ -n "$cupsPdfConf" ] && rm -f "$cupsPdfConf"
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/shell/e2e/windows/wine-desktop.sh
. "$(dirname "$0")/wine-desktop.sh"
start_display

# A private CUPS scheduler with one cups-pdf queue, the default, listening on a socket of its own;
# Wine reaches it through CUPS_SERVER. Its state, logs and printcap stay in its folder, so the
# machine's cupsd and printers are not touched. cups-pdf reads the settings of a queue from
# /etc/cups/cups-pdf-NAME.conf for the device cups-pdf:/NAME; this run's own file there sends its
# PDFs here and goes away with the run.
cups=$work/cups
mkdir -p "$cups/spool" "$cups/tmp" "$cups/cache" "$cups/state" "$cups/log" "$work/pdf"
chgrp lp "$cups/tmp" && chmod 1770 "$cups/tmp" # the filters run as lp
cat > "$cups/cups-files.conf" <<EOF
ServerRoot $cups
RequestRoot $cups/spool
TempDir $cups/tmp
CacheDir $cups/cache
StateDir $cups/state
Printcap $cups/printcap
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
EOF
cat > "$cups/cupsd.conf" <<EOF
Listen $work/cups.sock
Browsing No
LogLevel info
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
queue=pustakora-wine-e2e-${work##*.}
# cups-pdf has Ghostscript write the PDF as the user who printed: the program's, under Wine.
chown "$wine_user:$wine_user" "$work/pdf"
cupsPdfConf=/etc/cups/cups-pdf-$queue.conf
printf 'Out %s\nLog %s\n' "$work/pdf" "$cups/log" > "$cupsPdfConf"
/usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" >"$cups/log/cupsd.out" 2>&1 &
cupsd=$!
for _ in $(seq 100); do [ -S "$work/cups.sock" ] && break; sleep 0.1; done
[ -S "$work/cups.sock" ] || fail "the private cupsd did not start: $(cat "$cups/log/cupsd.out")"
export CUPS_SERVER=$work/cups.sock
# lpadmin warns that printer drivers are deprecated; the queue works all the same.
lpadmin -p PDF -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -E 2>/dev/null
lpadmin -d PDF
lpstat -d | grep -q "destination: PDF" || fail "the private cupsd has no default printer PDF"

use_truetype_fonts

# A stand-in opener: Wine hands web addresses to xdg-open, found on the Unix PATH.
mkdir -p "$work/bin" "$work/prefix"
cat > "$work/bin/xdg-open" <<STUB
#!/bin/sh
echo "\$1" >> "$work/pages.log"
STUB
chmod 755 "$work/bin/xdg-open"
touch "$work/pages.log"
chown "$wine_user:$wine_user" "$work/prefix" "$work/pages.log"
# As installed: no Qt or runtime DLLs from outside the program folder.
export WINEPREFIX="$work/prefix" PATH="$work/bin:$PATH" PUSTAKORA_WINE_BARE=1

db=$(unix_path "$dbWindowsPath")
programDir=$(dirname "$(dirname "$db")")
programWindowsDir=${dbWindowsPath%\\*}  # the data folder ...
programWindowsDir=${programWindowsDir%\\*} # ... and the program's folder above it

replace_named_fonts

"$run" "$installer" /S || fail "the installer failed"
[ -f "$programDir/pustakora.exe" ] || fail "no program in $programDir"
[ -f "$db" ] || fail "no scripture file at $dbWindowsPath"
startMenu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
[ -f "$startMenu/Pustakora.lnk" ] || fail "no Start-menu entry"
# The import window's entry comes with the window, where the build has it.
if [ -f "$programDir/pustakora-import-window.exe" ]; then
  [ -f "$startMenu/Tambah terjemahan.lnk" ] || fail "no Start-menu entry for the import window"
else
  [ ! -e "$startMenu/Tambah terjemahan.lnk" ] || fail "an import window's entry without the window"
fi
original=$(sha256sum "$db" | cut -d' ' -f1)

# The importer, as the README shows it: run in the program's folder, into the scripture file at
# its fixed path, with the book names of the source's language from the installed locales.d.
[ -f "$programDir/pustakora-import.exe" ] || fail "no pustakora-import.exe in $programDir"
cat > "$work/german.osis.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<osis xmlns="http://www.bibletechnologies.net/2003/OSIS/namespace"><osisText osisIDWork="T" xml:lang="de">
<div type="book" osisID="Gen"><chapter osisID="Gen.1"><verse osisID="Gen.1.1">Am Anfang schuf Gott Himmel und Erde.</verse></chapter></div>
</osisText></osis>
EOF
(cd "$programDir" && "$run" "$programWindowsDir\\pustakora-import.exe" "$dbWindowsPath" bible_jerman \
   "Z:${work//\//\\}\\german.osis.xml") || fail "the installed importer failed"
imported=$(sqlite3 "$db" "SELECT Book || '|' || Chapter || '|' || Versecount || '|' || verse FROM bible_jerman")
[ "$imported" = "1. Mose|1|1|Am Anfang schuf Gott Himmel und Erde." ] || fail "imported rows: $imported"

# The user's own scripture file in place of the sample: the Linux end-to-end test's fixture.
rm -f "$db"
sqlite3 "$db" < "$(cd "$(dirname "$0")/.." && pwd)/fixture.sql"
chown "$wine_user:$wine_user" "$db"

"$run" "$programWindowsDir\\pustakora.exe" &
pid=$!

greeting=$(window "Information")
press "$greeting" Return

main=$(window "TelvoranLAB Bible V1.888888")
# The application title as the installed pustakora.exe makes it: the caption of the plain box
# that "Pilih" shows when no language is chosen. "Pilih" comes just before the search field.
press "$main" shift+Tab space
titled=$(window "pustakora")
press "$titled" Return
press "$main" Tab # back to the search field
look_up "$main" Kejadian 1 1 3
save_listing "$main" 'C:\saved listing.txt'
saved="$WINEPREFIX/drive_c/saved listing.txt"

expected="$work/expected.txt"
# The main window saves in the system code page, 1252 here, which holds this text: no mark, and
# the same bytes as the Linux build writes after its mark.
sed 's/$/\r/' "$(cd "$(dirname "$0")/.." && pwd)/saved-listing.txt" > "$expected"
if ! cmp "$expected" "$saved"; then
  echo "--- expected"; od -c "$expected" | head -40
  echo "--- saved"; od -c "$saved" | head -40
  fail "saved file differs"
fi

# Print: after the save, focus is back on "Simpan"; "Cetak" is three fields further on. The page
# holds the listing's lines in order and, last, the output label the print adds.
press "$main" Tab Tab Tab space
for _ in $(seq 600); do
  pdf=$(find "$work/pdf" -name '*.pdf' -size +0 | head -n 1)
  [ -n "$pdf" ] && break
  sleep 0.1
done
[ -n "$pdf" ] || { tail -20 "$cups/log/error_log" >&2 || true; fail "no printed page reached the PDF queue"; }
sleep 1 # cups-pdf writes the file through Ghostscript; let it finish
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || fail "the print has $pages pages, not one"
{ cat "$(cd "$(dirname "$0")/.." && pwd)/saved-listing.txt"; echo "TelvoranLAB Alkitab B.Indonesia"; } |
  sed 's/[[:space:]]*$//' > "$work/printed.expected"
# The font draws "fi" and "fl" as ligature glyphs, which pdftotext gives back as U+FB01 and the
# like: read back as their letters.
pdftotext "$pdf" - | tr -d '\f' | sed 's/[[:space:]]*$//' | sed '/^$/d' |
  sed -e 's/\xef\xac\x80/ff/g' -e 's/\xef\xac\x81/fi/g' -e 's/\xef\xac\x82/fl/g' \
      -e 's/\xef\xac\x83/ffi/g' -e 's/\xef\xac\x84/ffl/g' > "$work/printed.txt"
if ! cmp -s "$work/printed.expected" "$work/printed.txt"; then
  diff "$work/printed.expected" "$work/printed.txt" || true
  fail "the printed page differs from the listing"
fi

# Alt+F4 is the system's close of the main window.
press "$main" alt+F4
farewell=$(window "Information")
press "$farewell" Return

for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after the farewell"
wait "$pid" || fail "the program exited with an error"
pid=""

for _ in $(seq 300); do [ "$(wc -l < "$work/pages.log")" -ge 2 ] && break; sleep 0.1; done
printf '%s\n' "https://www.youtube.com/@TelvoranLAB" "https://telvoranlab.example/toko" > "$work/pages.expected"
# Wine's shell hands each address to the Unix opener twice, from processes of its own that race:
# the order of arrival says nothing here (the order the program keeps is tested on Linux, and by
# the shell's unit tests). What counts is that exactly these two pages were handed over.
sleep 2
sort -u "$work/pages.log" > "$work/pages.handed"
sort "$work/pages.expected" | cmp - "$work/pages.handed" || { cat "$work/pages.log"; fail "pages handed to the opener"; }

# The uninstaller keeps the scripture file the user replaced ...
# It goes on from a copy of itself in the background (Wine quotes an "_?=" argument holding
# spaces, which NSIS then does not take), so wait for every program of the prefix to end.
uninstall() { "$run" "$programWindowsDir\\uninstall.exe" /S && "$run" --wait; }
uninstall || fail "the uninstaller failed"
[ -e "$programDir/pustakora.exe" ] && fail "the program is still installed"
[ -e "$programDir/pustakora-import.exe" ] && fail "the importer is still installed"
[ -e "$programDir/uninstall.exe" ] && fail "the uninstaller is still there"
[ -e "$startMenu/Pustakora.lnk" ] && fail "the Start-menu entry is still there"
[ -e "$startMenu/Tambah terjemahan.lnk" ] && fail "the import window's Start-menu entry is still there"
[ -f "$db" ] || fail "the uninstaller deleted the user's scripture file"
# ... and removes the one it brought, untouched.
rm -f "$db"
"$run" "$installer" /S || fail "the second install failed"
[ "$(sha256sum "$db" | cut -d' ' -f1)" = "$original" ] || fail "the sample scripture file differs"
uninstall || fail "the second uninstall failed"
[ -e "$db" ] && fail "the uninstaller kept its own, unchanged scripture file"
[ -e "$programDir/pustakora.exe" ] && fail "the program is still installed"
echo "end-to-end under Wine: passed"
