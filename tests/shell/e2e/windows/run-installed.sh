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
fail() { echo "FAIL: $*" >&2; exit 1; }

# A private display: Xvfb picks a free number and writes it to fd 3.
exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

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

# Fonts for every Wine process of the prefix (wineboot included): only the TrueType ones. Wine's
# PostScript driver crashes while it downloads an OpenType font with CFF outlines (URW's, which
# Qt would fall back to for lack of Tahoma) as Type 42, which the cups-pdf PPD asks for; Wine
# reads fontconfig's per-folder caches itself, so the folders have to stay out, not just the
# fonts. The cache is the run's own.
mkdir -p "$work/fontconfig-cache"
chown "$wine_user:$wine_user" "$work/fontconfig-cache"
cat > "$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype</dir>
  <cachedir>$work/fontconfig-cache</cachedir>
</fontconfig>
EOF
export FONTCONFIG_FILE=$work/fonts.conf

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

# Unix path of a Windows path on drive C: of the prefix.
unix_path() { local p=${1#[Cc]:\\}; printf '%s/drive_c/%s' "$WINEPREFIX" "${p//\\//}"; }
db=$(unix_path "$dbWindowsPath")
programDir=$(dirname "$(dirname "$db")")
programWindowsDir=${dbWindowsPath%\\*}  # the data folder ...
programWindowsDir=${programWindowsDir%\\*} # ... and the program's folder above it

# The fonts the program asks for by name, Tahoma and Segoe UI, as a TrueType family there is.
for family in Tahoma "Segoe UI"; do
  "$run" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$family" /t REG_SZ /d "DejaVu Sans" /f >/dev/null ||
    fail "could not set the font replacement for $family"
done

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

window() { # waits (bounded) for a visible window whose title is exactly $1; prints its id
  # Searched again and again rather than with --sync: a window that goes away while xdotool
  # looks at it (the greeting box closing) is an X error that ends xdotool.
  local id=""
  for _ in $(seq 450); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || fail "no window \"$1\""
  echo "$id"
}
press() { # window-id keys...
  local id=$1; shift
  xdotool windowfocus --sync "$id"
  xdotool key --delay 50 "$@"
}
type_into() { # replaces the focused field's text
  xdotool key --delay 50 ctrl+a
  xdotool type --delay 30 "$1"
}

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
press "$main" Tab
# Tab order: search field (focused first), "Cari <<", listing, book, chapter, "Cari ayat",
# "Simpan", first verse, last verse.
press "$main" Tab Tab Tab
type_into "Kejadian"
press "$main" Tab
type_into "1"
press "$main" Tab Tab Tab
type_into "1"
press "$main" Tab
type_into "3"
press "$main" shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Return
press "$main" Tab Tab Tab Tab Tab space

# The system's save dialog, with the proposed name in its name field, which a full path replaces.
# Wine 8 leaves this dialog unpainted on a display without a window manager, but it takes keys;
# its name field has the focus once the dialog has been built.
# Keys that reach it before its name field is ready are lost, so the typing is repeated (at most
# three times) while the dialog is still open.
dialog=$(window "TelvoranLAB Bible SaveFile")
saved="$WINEPREFIX/drive_c/saved listing.txt"
for attempt in 1 2 3; do
  sleep 2
  press "$dialog" End shift+Home
  xdotool type --delay 30 'C:\saved listing.txt'
  press "$dialog" Return
  for _ in $(seq 150); do [ -s "$saved" ] && break 2; sleep 0.1; done
  xdotool search --onlyvisible --name "^TelvoranLAB Bible SaveFile\$" >/dev/null || break
done
[ -s "$saved" ] || fail "nothing was saved"
sleep 1 # the file is written in one go; let the program close it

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
