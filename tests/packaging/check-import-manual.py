#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

"""pustakora-import(1) against what `pustakora-import --help` says, so the two cannot drift apart.

Usage: check-import-manual.py IMPORTER PAGE

The page is rendered with groff as man(1) would. It must carry every usage line of the help in
its SYNOPSIS; every option the help names as an item of its OPTIONS (and none the program does
not know: an option only the page names must give the help itself, as -h does); every kind of
SOURCE as an item of SOURCES; the 26 tables, no more and no fewer, in TABLES; and the exit
statuses of the help's last lines as the items of EXIT STATUS. It must render without a warning.
The cases below also feed the check pages and help texts that drifted, which it must refuse.
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

IMPORTER = PAGE = None


def render(page):
    """The page as plain text, and groff's warnings. Paragraphs are one line where the width
    allows, and the indentation is one column, so every item's tag stands on a line of its own
    (one column in) above its text (two columns in)."""
    result = subprocess.run(
        ["groff", "-man", "-Tascii", "-P-cbou", "-ww", "-rLL=400n", "-rHY=0", "-rIN=1n", str(page)],
        capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    return result.stdout, result.stderr.strip()


def sections(text):
    """Section name -> its lines."""
    found, name = {}, None
    for line in text.splitlines():
        if re.fullmatch(r"[A-Z][A-Z ]+", line):
            name = line
            found[name] = []
        elif name:
            found[name].append(line)
    return found


def items(lines):
    """The tags of a section's .TP items: a line one column in above one further in."""
    return [line.strip() for line, following in zip(lines, lines[1:])
            if re.match(r"^ \S", line) and re.match(r"^  +\S", following)]


def help_facts(help_text):
    usage = re.search(r"Usage:\n((?:  .*\n)+)", help_text)
    options = re.search(r"\nOptions:\n(.*?)\n\n", help_text, re.S)
    kinds = re.search(r"\nSOURCE is one of:\n(.*?)\n\n", help_text, re.S)
    tables = re.search(r"\nTABLE is one of the (\d+) edition tables:\n(.*?)\n\n", help_text, re.S)
    status = re.search(r"\nExit status: (.*)\n", help_text)
    if not (usage and options and kinds and tables and status):
        raise ValueError("the help lacks one of its parts (Usage, SOURCE, TABLE, Options, Exit status)")
    named = set(re.findall(r"(?<![\w-])(--[a-z][a-z-]*)", help_text))
    named |= {m for m in re.findall(r"^  (--\S*)", options.group(1), re.M)}
    return {
        "usage": [" ".join(line.split()) for line in usage.group(1).splitlines()],
        "options": named,
        "kinds": [m for m in re.findall(r"^  (\S.*?)(?: {2,}|$)", kinds.group(1), re.M)],
        "table_count": int(tables.group(1)),
        "tables": re.findall(r"[A-Za-z_][A-Za-z0-9_]*", tables.group(2)),
        "statuses": re.findall(r"\b(\d+) (?:on|for|when)\b", status.group(1)),
    }


def problems_of(page, help_text, run_importer):
    """Every way the page and the help part, as messages; empty when they agree."""
    text, warnings = render(page)
    problems = [f"groff: {warnings}"] if warnings else []
    facts = help_facts(help_text)
    parts = sections(text)
    for name in ("SYNOPSIS", "SOURCES", "TABLES", "OPTIONS", "EXIT STATUS"):
        if name not in parts:
            problems.append(f"the page has no {name} section")
            parts[name] = []

    synopsis = [" ".join(line.split()) for line in parts["SYNOPSIS"] if line.strip()]
    problems += [f"SYNOPSIS lacks `{line}`" for line in facts["usage"] if line not in synopsis]

    documented = set()
    for tag in items(parts["OPTIONS"]):
        for alternative in tag.split(", "):
            documented.add(alternative.split()[0])
    problems += [f"OPTIONS lacks {option}" for option in sorted(facts["options"] - documented)]
    for option in sorted(documented - facts["options"]):
        # An alias of --help shows the help; anything else the help does not name is unknown.
        if run_importer([option]) != help_text:
            problems.append(f"OPTIONS names {option}, which --help does not and which is not --help")

    kinds = items(parts["SOURCES"])
    problems += [f"SOURCES lacks `{kind}`" for kind in facts["kinds"] if kind not in kinds]
    problems += [f"SOURCES names `{kind}`, which --help does not" for kind in kinds if kind not in facts["kinds"]]

    page_tables = re.findall(r"[A-Za-z_][A-Za-z0-9_]*", " ".join(parts["TABLES"]).split(":", 1)[-1])
    if page_tables != facts["tables"]:
        problems.append(f"TABLES lists {page_tables}, --help {facts['tables']}")
    if f"one of the {facts['table_count']} edition tables" not in " ".join(" ".join(parts["TABLES"]).split()):
        problems.append(f"TABLES does not say there are {facts['table_count']}")

    statuses = items(parts["EXIT STATUS"])
    if statuses != facts["statuses"]:
        problems.append(f"EXIT STATUS has {statuses}, --help {facts['statuses']}")
    return problems


def run_importer(arguments):
    result = subprocess.run([IMPORTER, *arguments], capture_output=True, text=True)
    return result.stdout if result.returncode == 0 else None


class ImportManual(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.help = run_importer(["--help"])
        cls.page = Path(PAGE).read_text(encoding="utf-8")

    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.temp.cleanup()

    def problems(self, page=None, help_text=None):
        path = Path(self.temp.name) / "page.1"
        path.write_text(self.page if page is None else page, encoding="utf-8")
        return problems_of(path, self.help if help_text is None else help_text, run_importer)

    def test_the_page_says_what_the_help_says(self):
        self.assertIsNotNone(self.help, "--help failed")
        self.assertEqual(self.problems(), [])

    def test_drift_is_found(self):
        cases = [
            # (what drifted, page, help, a message it must give)
            ("an option the page leaves out",
             re.sub(r"\.TP\n\.B \\-\\-any\\-table\n", ".TP\n.B any table\n", self.page), None,
             "OPTIONS lacks --any-table"),
            ("an option the program does not have",
             self.page.replace(".SH THE MAPPING FILE", ".TP\n.B \\-\\-dry\\-run\nPretend.\n.SH THE MAPPING FILE"),
             None, "OPTIONS names --dry-run"),
            ("a new option in the help",
             None, self.help.replace("\nOptions:\n", "\nOptions:\n  --verbose                 Say more.\n"),
             "OPTIONS lacks --verbose"),
            ("a new kind of source",
             None, self.help.replace("\nSOURCE is one of:\n", "\nSOURCE is one of:\n  a zip of USFM files      e.g. x.zip\n"),
             "SOURCES lacks `a zip of USFM files`"),
            ("a 27th table",
             None, self.help.replace(", bible_hungaria\n", ", bible_hungaria, bible_swahili\n")
                            .replace("one of the 26 edition", "one of the 27 edition"),
             "TABLES lists"),
            ("a new exit status",
             None, self.help.replace("130 when interrupted", "130 when interrupted, 3 when the disk is full"),
             "EXIT STATUS has"),
            ("a usage line the page lacks",
             None, self.help.replace("  pustakora-import --help\n", "  pustakora-import --help\n  pustakora-import --version\n"),
             "SYNOPSIS lacks `pustakora-import --version`"),
            ("a troff mistake", self.page.replace(".SH SEE ALSO", ".XX\n.SH SEE ALSO"), None, "groff:"),
        ]
        for what, page, help_text, message in cases:
            with self.subTest(what):
                self.assertNotEqual(page if page is not None else help_text,
                                    self.page if page is not None else self.help, "the case changed nothing")
                problems = self.problems(page, help_text)
                self.assertTrue(any(message in p for p in problems), problems)


if __name__ == "__main__":
    IMPORTER, PAGE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
