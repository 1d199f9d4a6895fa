#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

"""tools/windows/third-party-notices on a small stage, Qt source and Qt build made here.

The notices must follow what is staged and how Qt was configured, and anything staged or found
in Qt's attribution data without a place in the map must stop the build.
"""
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
TOOL = SOURCE / "tools/windows/third-party-notices"
QT = "qt6-base-6.4.2+dfsg-10"
SQLITE = "3.40.1-2+deb12u2"

MAP = """\
file pustakora.exe      pustakora sqlite
file Qt6*.dll           qt
file platforms/*.dll    qt
qt zlib                 Qt6Core.dll  !system_zlib
qt harfbuzz-ng          Qt6Gui.dll   harfbuzz !system_harfbuzz
qt md5                  Qt6Core.dll
qt libjpeg              imageformats/qjpeg.dll
qt pixman               -
"""

# Id, licence id, licence file (relative to the attribution's folder) and its text.
ATTRIBUTIONS = [
    ("zlib", "Zlib", "LICENSE", "zlib licence: the origin must not be misrepresented"),
    ("harfbuzz-ng", "MIT", "COPYING", "HarfBuzz is licensed under the so-called Old MIT license"),
    ("md5", "", None, None),  # public domain: no licence file
    ("libjpeg", "IJG", "README", "The Independent JPEG Group's software"),
    ("pixman", "MIT", "LICENSE", "pixman for ARM NEON"),
]


class Fixture:
    """A stage, a cache with the unpacked sources and SQLite, and an installed Qt's headers."""

    def __init__(self, root):
        self.root = root
        self.stage, self.cache, self.prefix = root / "stage", root / "cache", root / "qt"
        for path in ("pustakora.exe", "Qt6Core.dll", "Qt6Gui.dll", "platforms/qwindows.dll"):
            self.write(self.stage / path, "MZ")
        qt = self.cache / "src" / QT
        self.write(qt / ".unpacked", "")
        self.write(qt / "LICENSES/LGPL-3.0-only.txt", "GNU LESSER GENERAL PUBLIC LICENSE Version 3")
        self.write(qt / "LICENSES/GPL-3.0-only.txt", "GNU GENERAL PUBLIC LICENSE Version 3")
        for ident, licence_id, licence_file, text in ATTRIBUTIONS:
            self.attribution(ident, licence_id, licence_file, text)
        self.write(self.cache / "src" / f"sqlite3-{SQLITE}" / ".unpacked", "")
        self.write(self.cache / f"sqlite-{SQLITE}/include/sqlite3.h",
                   "/*\n** 2001-09-15\n**\n** The author disclaims copyright to this source code.\n"
                   "**    May you do good and not evil.\n**\n"
                   "*************************************************************************\n"
                   "** This header file defines the interface.\n*/\n")
        self.features({"system_zlib": False, "harfbuzz": True, "system_harfbuzz": True})
        self.map = root / "third-party.map"
        self.write(self.map, MAP)

    @staticmethod
    def write(path, text):
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")

    def attribution(self, ident, licence_id, licence_file, text):
        folder = self.cache / "src" / QT / "src/3rdparty" / ident
        data = {"Id": ident, "Name": f"The {ident} library", "QDocModule": "qtcore",
                "QtUsage": f"Used in Qt ({ident}).", "License": licence_id or "Public Domain",
                "LicenseId": licence_id, "Copyright": f"Copyright the {ident} authors"}
        if licence_file:
            data["LicenseFile"] = licence_file
            self.write(folder / licence_file, text)
        self.write(folder / "qt_attribution.json", json.dumps(data))

    def features(self, features):
        lines = "".join(f"#define QT_FEATURE_{name} {'1' if on else '-1'}\n"
                        for name, on in features.items())
        self.write(self.prefix / "include/QtCore/qtcore-config.h", "#define QT_FEATURE_shared 1\n")
        self.write(self.prefix / "include/QtCore/6.4.2/QtCore/private/qtcore-config_p.h", lines)

    def run(self, *extra):
        result = subprocess.run(
            [sys.executable, str(TOOL), "--stage", str(self.stage), "--cache", str(self.cache),
             "--qt-prefix", str(self.prefix), "--map", str(self.map),
             "--sources-out", str(self.root / "sources.txt"), *extra],
            capture_output=True, text=True)
        notices = self.stage / "THIRD-PARTY-NOTICES.txt"
        text = notices.read_bytes().decode("utf-8") if notices.exists() else ""
        return result, text


class ThirdPartyNotices(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.fixture = Fixture(Path(self.tmp.name))

    def tearDown(self):
        self.tmp.cleanup()

    def test_notices_follow_the_stage_and_the_qt_configuration(self):
        result, text = self.fixture.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("\n", text.replace("\r\n", ""), "Windows line ends throughout")
        # Bundled zlib is compiled into the staged Qt6Core.dll, and so is the public-domain MD5.
        self.assertIn("The zlib library (in Qt6Core.dll)", text)
        self.assertIn("zlib licence: the origin must not be misrepresented", text)
        self.assertIn("The md5 library (in Qt6Core.dll)", text)
        # Qt was built with the system's HarfBuzz; the JPEG plugin is not staged; pixman is never in.
        for absent in ("harfbuzz", "libjpeg", "Independent JPEG", "pixman"):
            self.assertNotIn(absent, text)
        self.assertIn("GNU LESSER GENERAL PUBLIC LICENSE Version 3", text)
        self.assertIn("The author disclaims copyright to this source code.", text)
        self.assertIn(r"Files: Qt6Core.dll, Qt6Gui.dll, platforms\qwindows.dll", text)
        copying = (self.fixture.stage / "COPYING").read_bytes()
        expected = (SOURCE / "LICENSES/GPL-2.0-or-later.txt").read_text().strip("\n") + "\n"
        self.assertEqual(copying, expected.replace("\n", "\r\n").encode())
        self.assertEqual((self.fixture.root / "sources.txt").read_text(),
                         f"qt6-base=6.4.2+dfsg-10\nsqlite3={SQLITE}\n")

    def test_a_feature_turned_on_brings_its_notice(self):
        self.fixture.features({"system_zlib": False, "harfbuzz": True, "system_harfbuzz": False})
        result, text = self.fixture.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("The harfbuzz-ng library (in Qt6Gui.dll)", text)
        self.assertIn("HarfBuzz is licensed under the so-called Old MIT license", text)

    def test_a_version_with_an_epoch_keeps_it_for_apt(self):
        # zlib 1:1.2.13.dfsg-1 is unpacked into a folder without the colon; the source archive's
        # apt must still be asked for the version with its epoch, or it finds none.
        f = self.fixture
        f.write(f.stage / "zlib1.dll", "MZ")
        f.write(f.map, MAP + "file zlib1.dll  debian:zlib\n")
        f.write(f.cache / "src/zlib-1.2.13.dfsg-1/.unpacked", "")
        f.write(f.cache / "src/zlib-1.2.13.dfsg-1/debian/copyright", "Files: *\nLicense: Zlib\n")
        result, text = f.run("--source", "zlib=1:1.2.13.dfsg-1")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Debian source package zlib 1:1.2.13.dfsg-1;", text)
        self.assertIn("zlib=1:1.2.13.dfsg-1\n", (f.root / "sources.txt").read_text())

    def test_the_programs_that_link_libsword_are_named(self):
        # Both import programs link libsword (GPL-2.0-only), so the notice says so of those staged.
        cases = [
            ((), None),
            (("pustakora-import.exe",), "pustakora-import.exe links libsword"),
            (("pustakora-import.exe", "pustakora-import-window.exe"),
             "pustakora-import.exe and pustakora-import-window.exe link libsword"),
        ]
        for programs, sentence in cases:
            with self.subTest(programs=programs):
                self.tearDown()
                self.setUp()
                f = self.fixture
                f.write(f.map, MAP + "file pustakora-import*.exe  pustakora sqlite\n")
                for program in programs:
                    f.write(f.stage / program, "MZ")
                result, text = f.run()
                self.assertEqual(result.returncode, 0, result.stderr)
                flat = " ".join(text.split())
                if sentence:
                    self.assertIn(sentence, flat)
                    self.assertIn("distributed under version 2 of the licence", flat)
                else:
                    self.assertNotIn("libsword", flat)

    def test_what_has_no_place_stops_the_build(self):
        f = self.fixture
        cases = [
            ("a DLL the map does not name", lambda: f.write(f.stage / "libfoo-1.dll", "MZ"),
             "libfoo-1.dll is staged"),
            ("a plugin folder the map does not name",
             lambda: f.write(f.stage / "tls/qschannelbackend.dll", "MZ"), "tls/qschannelbackend.dll"),
            ("a Qt attribution the map does not place",
             lambda: f.attribution("newlib", "MIT", "LICENSE", "x"), "does not place: newlib"),
            ("a feature the built Qt does not have",
             lambda: f.write(f.map, MAP.replace("!system_zlib", "!system_zlibb")), "no feature system_zlibb"),
            ("a licence without its text",
             lambda: f.attribution("zlib", "Zlib", None, None), "zlib (Zlib) names no licence file"),
            ("a Qt source the build did not unpack",
             lambda: (f.cache / "src" / QT / ".unpacked").unlink(), "holds 0 unpacked versions"),
        ]
        for name, change, message in cases:
            with self.subTest(name):
                self.tearDown()
                self.setUp()
                f = self.fixture
                change()
                result, _ = f.run()
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertFalse((f.stage / "THIRD-PARTY-NOTICES.txt").exists())


if __name__ == "__main__":
    unittest.main(verbosity=2)
