# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# What the end-to-end runs under Wine share, sourced by them: a private display, the fonts Wine
# may use, and driving the installed programs' windows by keyboard (Wine offers no
# accessibility bus). Expects $work (the run's folder) and $run (tools/wine-run).

fail() { echo "FAIL: $*" >&2; exit 1; }

# A private display: Xvfb picks a free number and writes it to fd 3. Sets $xvfb and DISPLAY.
start_display() {
  exec 3<> "$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
}

# Fonts for every Wine process of the prefix (wineboot included): only the TrueType ones. Wine's
# PostScript driver crashes while it downloads an OpenType font with CFF outlines (URW's, which
# Qt would fall back to for lack of Tahoma) as Type 42, which the cups-pdf PPD asks for; Wine
# reads fontconfig's per-folder caches itself, so the folders have to stay out, not just the
# fonts. The cache is the run's own.
use_truetype_fonts() {
  mkdir -p "$work/fontconfig-cache"
  chown "$("$run" --user):$("$run" --user)" "$work/fontconfig-cache"
  cat > "$work/fonts.conf" <<FONTS
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype</dir>
  <cachedir>$work/fontconfig-cache</cachedir>
</fontconfig>
FONTS
  export FONTCONFIG_FILE=$work/fonts.conf
}

# The fonts the programs ask for by name, Tahoma and Segoe UI, as a TrueType family there is.
# Needs WINEPREFIX set.
replace_named_fonts() {
  local family
  for family in Tahoma "Segoe UI"; do
    "$run" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$family" /t REG_SZ /d "DejaVu Sans" /f >/dev/null ||
      fail "could not set the font replacement for $family"
  done
}

# Unix path of a Windows path on drive C: of the prefix.
unix_path() { local p=${1#[Cc]:\\}; printf '%s/drive_c/%s' "$WINEPREFIX" "${p//\\//}"; }

# Windows path (drive Z:) of a Unix path.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Wine takes its time to show a window.
window_wait_tenths=900
source "$(dirname "${BASH_SOURCE[0]}")/../find-window.sh"
press() { # window-id keys...
  local id=$1; shift
  xdotool windowfocus --sync "$id"
  xdotool key --delay 50 "$@"
}
type_into() { # replaces the focused field's text
  xdotool key --delay 50 ctrl+a
  xdotool type --delay 30 "$1"
}

# The reader's main window: a passage looked up by keyboard, with the search field focused as
# the window opens. Tab order: search field, "Cari <<", listing, book, chapter, "Cari ayat",
# "Simpan", first verse, last verse. Focus ends on "Cari <<".
look_up() { # main-window-id book chapter first-verse last-verse
  local main=$1
  press "$main" Tab Tab Tab
  type_into "$2"
  press "$main" Tab
  type_into "$3"
  press "$main" Tab Tab Tab
  type_into "$4"
  press "$main" Tab
  type_into "$5"
  press "$main" shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Return
}

# "Simpan" (five fields after "Cari <<") and the system's save dialog, with the proposed name in
# its name field, which a full path replaces. Wine 8 leaves this dialog unpainted on a display
# without a window manager, but it takes keys; its name field has the focus once the dialog has
# been built. Keys that reach it before its name field is ready are lost, so the typing is
# repeated (at most three times) while the dialog is still open. Focus ends on "Simpan".
save_listing() { # main-window-id windows-path-on-C
  local main=$1 path=$2 saved dialog
  saved=$(unix_path "$path")
  press "$main" Tab Tab Tab Tab Tab space
  dialog=$(window "TelvoranLAB Bible SaveFile")
  for _ in 1 2 3; do
    sleep 2
    press "$dialog" End shift+Home
    xdotool type --delay 30 "$path"
    press "$dialog" Return
    for _ in $(seq 150); do [ -s "$saved" ] && break 2; sleep 0.1; done
    xdotool search --onlyvisible --name "^TelvoranLAB Bible SaveFile\$" >/dev/null || break
  done
  [ -s "$saved" ] || fail "nothing was saved"
  sleep 1 # the file is written in one go; let the program close it
}
