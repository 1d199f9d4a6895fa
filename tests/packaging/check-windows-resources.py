#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

"""The import window's Windows resources: the icon tools/windows/make-ico packs, and the manifest
that makes Windows ask for an administrator before the window starts."""
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
MAKE_ICO = SOURCE / "tools/windows/make-ico"
ICONS = SOURCE / "packaging/icons"
WINDOWS = SOURCE / "packaging/windows"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"


def read_ico(data):
    """(width, height, bits, image bytes) of each entry of an .ico file."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if (reserved, kind) != (0, 1):
        raise ValueError(f"not an icon file: {reserved} {kind}")
    images = []
    for i in range(count):
        width, height, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        if offset + size > len(data) or colours or planes != 1:
            raise ValueError(f"entry {i} is malformed")
        images.append((width or 256, height or 256, bits, data[offset:offset + size]))
    return images


class Icon(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.ico = Path(self.temp.name) / "pustakora.ico"

    def tearDown(self):
        self.temp.cleanup()

    def make(self, *images):
        return subprocess.run([sys.executable, MAKE_ICO, self.ico, *images], capture_output=True, text=True)

    def test_every_png_is_packed_as_it_is_smallest_first(self):
        pngs = [ICONS / f"pustakora-{size}.png" for size in (256, 48, 128)]
        result = self.make(*pngs)
        self.assertEqual(result.returncode, 0, result.stderr)
        images = read_ico(self.ico.read_bytes())
        self.assertEqual([(w, h, bits) for w, h, bits, _ in images], [(48, 48, 32), (128, 128, 32), (256, 256, 32)])
        for (_, _, _, data), size in zip(images, (48, 128, 256)):
            self.assertEqual(data, (ICONS / f"pustakora-{size}.png").read_bytes())

    def test_an_image_that_is_not_a_square_png_is_refused(self):
        not_png = Path(self.temp.name) / "icon.svg.png"
        not_png.write_bytes((ICONS / "pustakora.svg").read_bytes())
        wide = Path(self.temp.name) / "wide.png"
        png = bytearray((ICONS / "pustakora-48.png").read_bytes())
        png[16:20] = struct.pack(">I", 96)  # the header's width: 96 x 48
        wide.write_bytes(bytes(png))
        for path, message in ((not_png, "is not a PNG file"), (wide, "is 96x48")):
            with self.subTest(path.name):
                result = self.make(ICONS / "pustakora-48.png", path)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertFalse(self.ico.exists(), "no icon file is left from a refused image")


class Manifest(unittest.TestCase):
    def test_the_window_asks_for_an_administrator(self):
        root = ET.parse(WINDOWS / "pustakora-import-window.manifest").getroot()
        levels = root.findall(f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
                              f"{ASM_V3}requestedExecutionLevel")
        self.assertEqual([(e.get("level"), e.get("uiAccess")) for e in levels], [("requireAdministrator", "false")])

    def test_the_resources_embed_the_manifest_and_the_icon(self):
        rc = (WINDOWS / "pustakora-import-window.rc.in").read_text(encoding="utf-8").splitlines()
        # Resource 1 of type 24 is the manifest Windows reads when it creates the process.
        self.assertIn('1 24 "@PUSTAKORA_WINDOWS_MANIFEST@"', rc)
        self.assertIn('1 ICON "@PUSTAKORA_WINDOWS_ICON@"', rc)
        # The administrator prompt names the program by its FileDescription: the window's title.
        self.assertIn('      VALUE "FileDescription", "Tambah terjemahan"', rc)


if __name__ == "__main__":
    unittest.main(verbosity=2)
