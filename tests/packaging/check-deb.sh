#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# The Debian package's name, control fields and files, and the files as they unpack.
# Usage: check-deb.sh OUTPUT_DIR VERSION DATABASE_PATH [SAMPLE_DATABASE]
set -euo pipefail
out=$1 version=$2 database=$3 sample=${4:-}
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

name="pustakora_${version}_$(dpkg --print-architecture).deb"
deb="$out/$name"
[ -f "$deb" ] || { ls -l "$out" >&2; echo "FAIL: no $name" >&2; exit 1; }
[ "$(find "$out" -maxdepth 1 -name '*.deb' | wc -l)" -eq 1 ] || fail "more than one package made"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pustakora ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = text ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
maintainer_form='^[^<]+ <[^@>]+@[^>]+>$'
[[ "$(field Maintainer)" =~ $maintainer_form ]] || fail "Maintainer: $(field Maintainer)"
list=$(dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
has() { grep -qxF "$1" <<<"$list"; }
# The import window runs the importer through pkexec; the reader needs no more than the fonts.
recommends="fonts-noto-core, fonts-noto-cjk"
has ./usr/bin/pustakora-import-window && recommends+=", pkexec"
[ "$(field Recommends)" = "$recommends" ] || fail "Recommends: $(field Recommends) (expected $recommends)"
# Computed from the program by dpkg-shlibdeps, not written by hand.
for library in libc6 libqt6core6 libqt6widgets6 libqt6printsupport6 libsqlite3-0; do
  [[ ", $(field Depends)," == *", $library ("* ]] || fail "Depends lacks $library: $(field Depends)"
done
# The importer reads zips through libzip: where it is packaged, so is its library's package.
if dpkg-deb -c "$deb" | grep -q '/usr/bin/pustakora-import$'; then
  [[ ", $(field Depends)," == *", libzip4 ("* ]] || fail "Depends lacks libzip4: $(field Depends)"
fi
[ "$(field Description | wc -l)" -ge 4 ] || fail "Description has fewer than four lines"

# The files every desktop needs, and those of the import programs where the build made them
# (the importer needs libsword; the import window may not be built).
expected=(
  ./usr/bin/pustakora
  ./usr/share/applications/io.github.telvoranlab.Pustakora.desktop
  ./usr/share/metainfo/io.github.telvoranlab.Pustakora.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/pustakora.svg
  ./usr/share/icons/hicolor/48x48/apps/pustakora.png
  ./usr/share/icons/hicolor/128x128/apps/pustakora.png
  ./usr/share/icons/hicolor/256x256/apps/pustakora.png
  ./usr/share/man/man1/pustakora.1.gz
  ./usr/share/doc/pustakora/copyright
  ./usr/share/doc/pustakora/changelog.gz
)
[ -n "$sample" ] && expected+=(".$database")
has ./usr/bin/pustakora-import && expected+=(
  ./usr/share/man/man1/pustakora-import.1.gz
  ./usr/share/polkit-1/actions/io.github.telvoranlab.pustakora.import.policy
)
has ./usr/bin/pustakora-import-window && expected+=(
  ./usr/share/man/man1/pustakora-import-window.1.gz
  ./usr/share/applications/io.github.telvoranlab.Pustakora.Import.desktop
)
for path in "${expected[@]}"; do
  has "$path" || fail "missing $path"
done
# Every program has its manual page.
while read -r program; do
  has "./usr/share/man/man1/${program##*/}.1.gz" || fail "$program has no manual page"
done < <(grep '^\./usr/bin/.' <<<"$list")
outside=$(grep -vE '^\./usr/' <<<"$list" | grep -vxF './' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
! grep -q '^\./usr/local/' <<<"$list" || fail "files under /usr/local"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
root=$work/root
for size in 48 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/pustakora.png"
  [ -f "$png" ] || continue
  dims=$(file -b "$png")
  [[ "$dims" == *"$size x $size"* ]] || fail "the ${size}px icon is $dims"
done
if [ -n "$sample" ]; then
  cmp "$sample" "$root$database" || fail "the packaged database is not the sample database"
fi
/usr/bin/python3 "$(dirname "$0")/check-copyright.py" "$root" "$(dirname "$0")/../.." \
  || fail "the copyright file"
# The metadata, its desktop entry and icon, checked together as a software centre reads them.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
for entry in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "desktop-file-validate ${entry##*/}"
  exec_line=$(grep -m1 '^Exec=' "$entry")
  program=${exec_line#Exec=}
  program=${program%% *}
  [ -x "$root/usr/bin/$program" ] || fail "${entry##*/} starts $program, not in /usr/bin"
  grep -qx 'Icon=pustakora' "$entry" || fail "${entry##*/} has another icon"
done

[ "$failures" -eq 0 ] || exit 1
echo "package: $name, $(stat -c %s "$deb") bytes, checked"
