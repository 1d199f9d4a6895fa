#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# pustakora-import.exe under Wine against the Linux pustakora-import: the same sources in every
# format the importer reads (OSIS, Zefania, a USFM folder, an installed SWORD module, a mapping
# file, each kind of zip), in the editions' scripts, must give the same database, row for row and
# byte for byte, and the same exit status where the source is wrong. The Windows importer runs in a copy of the
# portable folder as a user gets it: its own DLLs only, SWORD's book names from its locales.d,
# and a module laid out in its mods.d and modules folders as installmgr lays them out.
# Usage: import-compare.sh PORTABLE-FOLDER LINUX-IMPORTER WINE-RUNNER
set -euo pipefail
portable=$1 linux=$2 run=$3
[ -f "$portable/pustakora-import.exe" ] || { echo "FAIL: no pustakora-import.exe in $portable" >&2; exit 1; }
[ -d "$portable/locales.d" ] && [ -d "$portable/mods.d" ] ||
  { echo "FAIL: no locales.d and mods.d beside pustakora-import.exe" >&2; exit 1; }

work=$(mktemp -d /tmp/pustakora-import-compare.XXXXXX)
chmod 755 "$work"
cleanup() {
  WINEPREFIX="$work/prefix" "$run" --stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
user=$("$run" --user)
mkdir -p "$work/src/usfm" "$work/linux" "$work/windows" "$work/prefix"
chown "$user:$user" "$work/windows" "$work/prefix"
program=$work/program
cp -r "$portable" "$program"
cp /usr/share/sword/mods.d/engWEB2015eb.conf "$program/mods.d/"
ln -s /usr/share/sword/modules "$program/modules"
export WINEPREFIX="$work/prefix" PUSTAKORA_WINE_BARE=1
winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }

# Hebrew with its points, Chinese, Arabic with a footnote, Russian, Devanagari; notes, headings
# and Strong's words between words, as the field's files have them.
cat > "$work/src/tiny.osis.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<osis xmlns="http://www.bibletechnologies.net/2003/OSIS/namespace">
<osisText osisIDWork="Tiny" xml:lang="he">
<header><work osisWork="Tiny"><title>Tiny</title></work></header>
<div type="book" osisID="Gen">
<chapter osisID="Gen.1">
<verse osisID="Gen.1.1">בְּרֵאשִׁית בָּרָא <w lemma="strong:H0430">אֱלֹהִים</w><note placement="foot">Elohim.</note> אֵת הַשָּׁמַיִם וְאֵת הָאָרֶץ׃</verse>
<title type="section">אור</title>
<verse osisID="Gen.1.2">וַיֹּאמֶר אֱלֹהִים יְהִי אוֹר<transChange type="added">!</transChange></verse>
</chapter>
</div>
<div type="book" osisID="Ps">
<chapter osisID="Ps.117">
<verse osisID="Ps.117.1">הַלְלוּ אֶת־יְהוָה כָּל־גּוֹיִם</verse>
</chapter>
</div>
</osisText>
</osis>
EOF
cat > "$work/src/tiny.zefania.xml" <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<XMLBIBLE biblename="Tiny">
<INFORMATION><title>Tiny</title><language>zh_Hant</language></INFORMATION>
<BIBLEBOOK bnumber="1" bname="創世記">
<CHAPTER cnumber="1">
<VERS vnumber="1">起初，<gr str="430">神</gr>創造天地。<NOTE>或作：起初神創造天地的時候。</NOTE></VERS>
<CAPTION>光</CAPTION>
<VERS vnumber="2">神說：「要有光」，就有了光。</VERS>
</CHAPTER>
</BIBLEBOOK>
<BIBLEBOOK bnumber="43" bname="約翰福音">
<CHAPTER cnumber="3"><VERS vnumber="16">神愛世人，<BR/>甚至將他的獨生子賜給他們。</VERS></CHAPTER>
</BIBLEBOOK>
</XMLBIBLE>
EOF
printf '%s\n' '\id GEN' '\c 1' '\p' \
  '\v 1 فِي الْبَدْءِ خَلَقَ اللهُ السَّمَاوَاتِ وَالأَرْضَ.\f + \fr 1:1 \ft حاشية.\f*' \
  '\s1 النور' '\p' '\v 2 وَقَالَ اللهُ: «لِيَكُنْ نُورٌ».' > "$work/src/usfm/01-GEN.usfm"
printf '%s\n' '\id JHN' '\c 1' '\p' '\v 1 В начале было \w Слово|strong="G3056"\w*,' \
  '\q1 и Слово было у Бога.' > "$work/src/usfm/43-JHN.SFM"
for i in $(seq 66); do printf 'पुस्तक %d\n' "$i"; done > "$work/src/names-hi.txt"
cat > "$work/src/tiny.map" <<'EOF'
# two tables in one run, one of them named by a file of Devanagari book names
bible_hindi  tiny.osis.xml  --book-names names-hi.txt  --book 1 "\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F"
bible_china  tiny.zefania.xml
EOF

# The same sources zipped as they are published, made here with Python's zipfile: the USFM books
# in a folder, the OSIS and the Zefania file alone, the installed module as CrossWire zips it, an
# Arabic DBL text bundle (version 2, its books as USX) with its own book names, and a zip with
# an entry that climbs out of the folder it would be unpacked into.
python3 - "$work/src" /usr/share/sword <<'PY'
import os, sys, zipfile
src, sword = sys.argv[1], sys.argv[2]
def make(name, files):
    with zipfile.ZipFile(os.path.join(src, name), "w", zipfile.ZIP_DEFLATED) as z:
        for entry, path in files:
            z.write(path, entry)
usfm = os.path.join(src, "usfm")
make("usfm.zip", [("usfm/" + f, os.path.join(usfm, f)) for f in sorted(os.listdir(usfm))])
make("osis.zip", [("tiny.osis.xml", os.path.join(src, "tiny.osis.xml"))])
make("zefania.zip", [("SF_TINY.xml", os.path.join(src, "tiny.zefania.xml"))])
module = "modules/texts/ztext/engWEB2015eb"
make("engWEB2015eb.zip", [("mods.d/engweb2015eb.conf", os.path.join(sword, "mods.d/engWEB2015eb.conf"))]
     + [(module + "/" + f, os.path.join(sword, module, f)) for f in sorted(os.listdir(os.path.join(sword, module)))])
usx = ('<?xml version="1.0" encoding="utf-8"?>\n<usx version="3.0"><book code="GEN" style="id"/>'
       '<chapter number="1" style="c" sid="GEN 1"/><para style="p">'
       '<verse number="1" style="v" sid="GEN 1:1"/>فِي الْبَدْءِ خَلَقَ اللهُ السَّمَاوَاتِ وَالأَرْضَ.'
       '<note caller="+" style="f"><char style="ft">حاشية.</char></note><verse eid="GEN 1:1"/>'
       '<verse number="2" style="v" sid="GEN 1:2"/>وَقَالَ اللهُ: «لِيَكُنْ نُورٌ».<verse eid="GEN 1:2"/></para>'
       '<chapter eid="GEN 1"/></usx>\n')
metadata = ('<?xml version="1.0" encoding="utf-8"?>\n<DBLMetadata id="5469" revision="1" version="2.2">'
            '<language><iso>arb</iso><scriptCode>Arab</scriptCode></language>'
            '<names><name id="book-gen"><abbr>تك</abbr><short>سفر التكوين</short><long>سفر التكوين</long></name></names>'
            '<publications><publication default="true" id="p1"><structure>'
            '<content name="book-gen" role="GEN" src="release/USX_1/GEN.usx"/>'
            '</structure></publication></publications></DBLMetadata>\n')
with zipfile.ZipFile(os.path.join(src, "arb-dbl.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("metadata.xml", metadata)
    z.writestr("release/USX_1/GEN.usx", usx)
with zipfile.ZipFile(os.path.join(src, "climbs.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("usfm/../../01-GEN.usfm", "\\id GEN\n\\c 1\n\\p\n\\v 1 x\n")
PY

# name|expected exit status|the folder it runs in|arguments after the database (@ marks a path
# under src/)|optionally, the database's path under linux/ and windows/ (NAME.db if none). A user
# may run the program's importer from the program's folder, as the README shows, or from any
# other folder: SWORD must find the program's modules and locales either way. A database path
# with characters outside any ANSI code page must reach SQLite as they are.
cases=(
  "osis-own-language|0|program|bible @tiny.osis.xml"
  "zefania-own-language|0|program|bible_china @tiny.zefania.xml"
  "usfm-locale-names|0|program|bible_arab --book-names ar @usfm"
  "usfm-own-book-name|0|program|bible --book-names ru --book 43 Иоанн @usfm"
  "module-run-elsewhere|0|elsewhere|bible_jerman --book-names de engWEB2015eb"
  "mapping-file|0|program|--map @tiny.map"
  "no-such-source|1|program|bible noSuchModuleOrFile"
  "non-ascii-database-path|0|program|bible @tiny.osis.xml|ü 日本/Müller.db"
  "usfm-zip|0|program|bible_arab --book-names ar @usfm.zip"
  "osis-zip|0|elsewhere|bible @osis.zip"
  "zefania-zip|0|program|bible_china @zefania.zip"
  "module-zip|0|elsewhere|bible_jerman --book-names de @engWEB2015eb.zip"
  "dbl-bundle-own-names|0|program|bible_arab @arb-dbl.zip"
  "zip-entry-climbs-out|1|program|bible @climbs.zip"
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name want from args dbName <<< "$entry"
  read -r -a words <<< "$args"
  linuxArgs=() windowsArgs=()
  for w in "${words[@]}"; do
    case $w in
      @*) linuxArgs+=("$work/src/${w#@}") windowsArgs+=("$(winpath "$work/src/${w#@}")") ;;
      *) linuxArgs+=("$w") windowsArgs+=("$w") ;;
    esac
  done
  dbName=${dbName:-$name.db}
  linuxDb=$work/linux/$dbName windowsDb=$work/windows/$dbName
  mkdir -p "$(dirname "$linuxDb")" "$(dirname "$windowsDb")"
  chown "$user:$user" "$(dirname "$windowsDb")"
  # --map takes the mapping file before the database.
  if [ "${words[0]}" = --map ]; then
    linuxCmd=("${linuxArgs[@]}" "$linuxDb") windowsCmd=("${windowsArgs[@]}" "$(winpath "$windowsDb")")
  else
    linuxCmd=("$linuxDb" "${linuxArgs[@]}") windowsCmd=("$(winpath "$windowsDb")" "${windowsArgs[@]}")
  fi

  set +e
  "$linux" "${linuxCmd[@]}" > "$work/$name.linux.out" 2>&1
  linuxStatus=$?
  folder=$program
  [ "$from" = program ] || folder=$work/windows
  (cd "$folder" && "$run" "$(winpath "$program/pustakora-import.exe")" "${windowsCmd[@]}") \
    > "$work/$name.windows.out" 2>&1
  windowsStatus=$?
  set -e

  problem=""
  if [ "$linuxStatus" != "$want" ]; then
    problem="the Linux importer exited with $linuxStatus, not $want"
  elif [ "$windowsStatus" != "$want" ]; then
    problem="the Windows importer exited with $windowsStatus, not $want"
  elif [ "$want" = 0 ] && [ ! -f "$windowsDb" ]; then
    problem="the Windows importer wrote no $windowsDb"
  elif [ "$want" = 0 ]; then
    linuxDump=$(sqlite3 "$linuxDb" .dump)
    windowsDump=$(sqlite3 "$windowsDb" .dump)
    if [ "$(sqlite3 "$linuxDb" "SELECT count(*) FROM sqlite_schema WHERE type = 'table'")" = 0 ]; then
      problem="the Linux importer wrote no table"
    elif [ "$linuxDump" != "$windowsDump" ]; then
      problem="the databases differ"
      diff <(printf '%s\n' "$linuxDump") <(printf '%s\n' "$windowsDump") | head -20 || true
    fi
  elif [ -e "$windowsDb" ]; then
    problem="the Windows importer left a database behind after failing"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $name: $problem"
    echo "--- Linux:"; cat "$work/$name.linux.out"
    echo "--- Windows:"; cat "$work/$name.windows.out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done
# The zips were unpacked into folders of the Windows user's temporary folder, each removed again.
left=$(find "$work/prefix/drive_c/users" -name 'pustakora-zip-*' 2>/dev/null || true)
if [ -n "$left" ]; then
  echo "FAIL: unpacked folders left behind: $left"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "the Windows importer writes what the Linux one writes"
