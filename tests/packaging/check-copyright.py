#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

"""The package's copyright file as Debian's tools read it, against the files the package holds.

Usage: check-copyright.py PACKAGE_ROOT SOURCE_DIR

PACKAGE_ROOT is the unpacked package. The file must parse as machine-readable (strictly), every
Files pattern must name something the package holds (a stale paragraph is a wrong statement),
every licence named must have its text or a pointer to it, and the programs and the metadata
must carry the licences the source tree declares (LICENSES/ and the AppStream data).
"""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

import debian.copyright as dep5

# The SPDX identifiers the tree uses, by their names in Debian's copyright format.
DEBIAN_NAME = {"GPL-2.0-or-later": "GPL-2+", "GPL-2.0-only": "GPL-2", "CC0-1.0": "CC0-1.0"}

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}", file=sys.stderr)


def main():
    root, source = Path(sys.argv[1]), Path(sys.argv[2])
    copyright_file = root / "usr/share/doc/pustakora/copyright"
    try:
        with copyright_file.open(encoding="utf-8") as f:
            parsed = dep5.Copyright(f, strict=True)
    except (dep5.Error, ValueError) as error:
        fail(f"{copyright_file} is not machine-readable: {error}")
        return

    shipped = sorted(str(p.relative_to(root)) for p in root.rglob("*") if not p.is_dir())
    standalone = {p.license.synopsis for p in parsed.all_license_paragraphs()}
    for paragraph in parsed.all_files_paragraphs():
        for pattern in paragraph.files:
            matcher = dep5.globs_to_re([pattern])
            if not any(matcher.match(path) for path in shipped):
                fail(f"Files: {pattern} names nothing in the package")
        if not paragraph.license.text:
            for name in re.split(r"\s+(?:and|or)\s+|,\s*", paragraph.license.synopsis):
                if name not in standalone:
                    fail(f"licence {name} (Files: {' '.join(paragraph.files)}) has no text")

    def licence_of(path):
        paragraph = parsed.find_files_paragraph(path)
        return paragraph.license.synopsis if paragraph else None

    program = [p.stem for p in (source / "LICENSES").glob("*.txt")]
    metainfo = next((root / "usr/share/metainfo").glob("*.metainfo.xml"))
    component = ET.parse(metainfo).getroot()
    project_licence = component.findtext("project_license")
    metadata_licence = component.findtext("metadata_license")
    if project_licence not in program:
        fail(f"project_license {project_licence} has no text in LICENSES/ ({program})")
    if metadata_licence not in program:
        fail(f"metadata_license {metadata_licence} has no text in LICENSES/ ({program})")
    expected = DEBIAN_NAME.get(project_licence)
    if licence_of("usr/bin/pustakora") != expected:
        fail(f"usr/bin/pustakora is under {licence_of('usr/bin/pustakora')}, not {expected}")
    metainfo_path = str(metainfo.relative_to(root))
    if licence_of(metainfo_path) != DEBIAN_NAME.get(metadata_licence):
        fail(f"{metainfo_path} is under {licence_of(metainfo_path)}, not {metadata_licence}")


main()
if failures:
    sys.exit(1)
print("copyright: machine-readable, every paragraph names shipped files, licences match the tree")
