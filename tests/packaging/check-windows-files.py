#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

"""tools/windows/check-package-files on a small stage, installer list and zip made here.

The Windows build stops when its packages and packaging/windows/expected-files.txt part ways:
a file missing or stale in the stage, in the installer's list or in the zip, a zip entry
outside its version folder. Also that the tree's list is well formed and has the files the
installer script names.
"""
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
TOOL = SOURCE / "tools/windows/check-package-files"
EXPECTED = SOURCE / "packaging/windows/expected-files.txt"

LIST = """\
# a comment
both pustakora.exe
both platforms/qwindows.dll
both locales.d/alt/he.conf
zip data/holybible_V1.88 25July25.db
zip mods.d/
"""
BOTH = ["pustakora.exe", "platforms/qwindows.dll", "locales.d/alt/he.conf"]
ZIP_ONLY = ["data/holybible_V1.88 25July25.db"]


class PackageFiles(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = Path(self.temp.name)
        self.expected = self.root / "expected.txt"
        self.expected.write_text(LIST, encoding="utf-8")
        self.stage = self.root / "stage"
        for name in BOTH:
            self.stage_file(name)
        self.installer_files = self.root / "files.txt"
        self.write_installer_files(BOTH)
        self.zip = self.root / "portable.zip"
        self.write_zip([f"Pustakora-1.0/{n}" for n in BOTH + ZIP_ONLY] + ["Pustakora-1.0/mods.d/"])

    def tearDown(self):
        self.temp.cleanup()

    def stage_file(self, name):
        path = self.stage / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"MZ")

    def write_installer_files(self, names):
        self.installer_files.write_text("".join(f"{n}\n" for n in names), encoding="utf-8")

    def write_zip(self, entries):
        with zipfile.ZipFile(self.zip, "w") as archive:
            # Folder entries as zip tools write them, before what they hold.
            for folder in ("Pustakora-1.0/", "Pustakora-1.0/platforms/", "Pustakora-1.0/data/"):
                archive.writestr(folder, b"")
            for entry in entries:
                archive.writestr(entry, b"" if entry.endswith("/") else b"MZ")

    def run_tool(self, expected=None, version="1.0", extra=()):
        return subprocess.run(
            [sys.executable, TOOL, "--expected", expected or self.expected, "--stage", self.stage,
             "--installer-files", self.installer_files, "--zip", self.zip, "--version", version, *extra],
            capture_output=True, text=True)

    def assert_fails_with(self, *messages):
        result = self.run_tool()
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        for message in messages:
            self.assertIn(message, result.stderr)

    def test_packages_as_listed_pass(self):
        result = self.run_tool()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("3 files in the installer, 5 in the zip", result.stdout)

    def test_a_file_missing_from_the_stage_fails(self):
        (self.stage / "platforms/qwindows.dll").unlink()
        self.assert_fails_with("stage: missing platforms/qwindows.dll")

    def test_a_stale_file_in_the_stage_fails(self):
        self.stage_file("imageformats/qjpeg.dll")
        self.assert_fails_with("stage: not in the list: imageformats/qjpeg.dll")

    def test_an_empty_folder_in_the_stage_fails(self):
        (self.stage / "mods.d").mkdir()
        self.assert_fails_with("stage: not in the list: mods.d/")

    def test_the_installer_list_must_match_the_stage(self):
        # The notices written into the stage but left out of the install manifest, say.
        self.write_installer_files(BOTH[:-1])
        self.assert_fails_with("installer file list: missing locales.d/alt/he.conf")
        self.write_installer_files(BOTH + [BOTH[0]])
        self.assert_fails_with("installer file list: a file is listed twice")

    def test_the_zip_needs_its_own_extras(self):
        self.write_zip([f"Pustakora-1.0/{n}" for n in BOTH + ZIP_ONLY])
        self.assert_fails_with("zip: missing mods.d/")
        self.write_zip([f"Pustakora-1.0/{n}" for n in BOTH] + ["Pustakora-1.0/mods.d/"])
        self.assert_fails_with("zip: missing data/holybible_V1.88 25July25.db")

    def test_a_stale_or_misplaced_zip_entry_fails(self):
        self.write_zip([f"Pustakora-1.0/{n}" for n in BOTH + ZIP_ONLY] +
                       ["Pustakora-1.0/mods.d/", "Pustakora-1.0/Qt6Network.dll", "BACA-SAYA.txt"])
        self.assert_fails_with("zip: not in the list: Qt6Network.dll", "zip: BACA-SAYA.txt is outside Pustakora-1.0/")

    def test_the_version_folder_is_the_build_version(self):
        result = self.run_tool(version="2.0")
        self.assertEqual(result.returncode, 1)
        self.assertIn("zip: Pustakora-1.0/pustakora.exe is outside Pustakora-2.0/", result.stderr)

    def test_a_malformed_list_is_refused(self):
        bad = self.root / "bad.txt"
        bad.write_text("both pustakora.exe\ninstaller COPYING\n", encoding="utf-8")
        result = self.run_tool(expected=bad)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("bad.txt:2", result.stderr)

    def test_a_program_not_built_leaves_its_line_out(self):
        # The list names the import window; a build without it packs the rest.
        self.expected.write_text(LIST + "both pustakora-import-window.exe\n", encoding="utf-8")
        self.assert_fails_with("stage: missing pustakora-import-window.exe")
        result = self.run_tool(extra=["--not-built", "pustakora-import-window.exe"])
        self.assertEqual(result.returncode, 0, result.stderr)
        # A build that says it made no window but packs one is wrong too.
        self.stage_file("pustakora-import-window.exe")
        result = self.run_tool(extra=["--not-built", "pustakora-import-window.exe"])
        self.assertEqual(result.returncode, 1)
        self.assertIn("stage: not in the list: pustakora-import-window.exe", result.stderr)

    def test_not_built_must_name_a_listed_program(self):
        result = self.run_tool(extra=["--not-built", "pustakora-import-windows.exe"])
        self.assertEqual(result.returncode, 2)
        self.assertIn("pustakora-import-windows.exe", result.stderr)

    def test_the_tree_list_is_well_formed_and_has_what_the_installer_names(self):
        lines = [line for line in EXPECTED.read_text(encoding="utf-8").splitlines()
                 if line and not line.startswith("#")]
        both = {line[len("both "):] for line in lines if line.startswith("both ")}
        zip_only = {line[len("zip "):] for line in lines if line.startswith("zip ")}
        self.assertEqual(len(both) + len(zip_only), len(lines), "every line is `both` or `zip`, once")
        # pustakora.nsi's shortcuts and its licence page name these.
        installer = (SOURCE / "packaging/windows/pustakora.nsi").read_text(encoding="utf-8")
        for name in ("pustakora.exe", "pustakora-import-window.exe", "THIRD-PARTY-NOTICES.txt"):
            self.assertIn(name, installer)
            self.assertIn(name, both)

if __name__ == "__main__":
    unittest.main(verbosity=2)
