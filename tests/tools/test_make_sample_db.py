#!/usr/bin/python3
"""Tests of tools/make-sample-db.

SampleDatabaseTest checks the database the build made (PUSTAKORA_SAMPLE_DB_FILE);
CleanVerseTest and LocaleTest drive the tool's functions directly;
ToolRunTest runs the tool and checks that a failed or stopped run leaves
nothing behind.
"""

import importlib.machinery
import importlib.util
import os
import re
import shutil
import signal
import sqlite3
import stat
import subprocess
import tempfile
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.environ.get("PUSTAKORA_SAMPLE_TOOL",
                      os.path.join(HERE, "..", "..", "tools", "make-sample-db"))
DB_FILE = os.environ.get("PUSTAKORA_SAMPLE_DB_FILE", "")
DB_NAME = "holybible_V1.88 25July25.db"
LOCALE_DIR = "/usr/share/sword/locales.d"
WEB_MODULE = "engWEB2015eb"
RV_MODULE = "spaRV1909eb"

# Each window's edition table and the default text of its book field, as the
# windows have them. Windows marked "contains" match the book anywhere.
WINDOWS = (
    ("bible", "Kejadian", "exact"),
    ("bible_hindi", "\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F", "exact"),
    ("bible_china", "\u521B\u4E16\u8BB0", "exact"),
    ("bible_french", "Gen\u00E8se", "exact"),
    ("bible_italia", "Genesi", "exact"),
    ("bible_belanda", "Genesis", "exact"),
    ("bible_verses_ckjv_sds", "\u521B\u4E16\u8BB0", "exact"),
    ("bible_jerman", "Genesis", "exact"),
    ("bible_spanyol", "G\u00E9nesis", "exact"),
    ("bible_portugis", "G\u00E9nesis", "exact"),
    ("bible_vietnam", "S\u00E1ng Th\u1EBF K\u00FD", "exact"),
    ("bible_indonesia_tm", "Kejadian", "exact"),
    ("bible_indonesia_tb", "Kejadian", "exact"),
    ("bible_rusia", "\u00AB\u0411\u044B\u0442\u0438\u0435\u00BB", "exact"),
    ("bible_arab", "\u062A\u0643\u0648\u064A\u0646", "exact"),
    ("bible_afri", "Genesis", "exact"),
    ("bible_bengali", "\u0986\u09A6\u09BF\u09AA\u09C1\u09B8\u09CD\u09A4\u0995", "exact"),
    ("bible_tibetan", "\u0F56\u0F40\u0F7C\u0F51\u0F0B\u0F54\u0F0D", "exact"),
    ("bible_cekoslowakia", "1 Moj\u017Ei\u0161ova", "exact"),
    ("bible_persian", "\u067E\u06CC\u062F\u0627\u06CC\u0634 ", "exact"),
    ("bible_finland", "Ensimm\u00E4inen Mooseksen", "exact"),
    ("bible_gujarati", "\u0A89\u0AA4\u0ACD\u0AAA", "exact"),
    ("bible_hausa", "Farawa", "exact"),
    ("bible_ibrani",
     "\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA", "exact"),
    ("bible_haiti", "Jen\u00E8z ", "contains"),
    ("bible_hungaria", "1 M\u00F3zes", "contains"),
)
SPANISH_TABLE = "bible_spanyol"

CANON = (
    "Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy", "Joshua",
    "Judges", "Ruth", "I Samuel", "II Samuel", "I Kings", "II Kings",
    "I Chronicles", "II Chronicles", "Ezra", "Nehemiah", "Esther", "Job",
    "Psalms", "Proverbs", "Ecclesiastes", "Song of Solomon", "Isaiah",
    "Jeremiah", "Lamentations", "Ezekiel", "Daniel", "Hosea", "Joel", "Amos",
    "Obadiah", "Jonah", "Micah", "Nahum", "Habakkuk", "Zephaniah", "Haggai",
    "Zechariah", "Malachi", "Matthew", "Mark", "Luke", "John", "Acts",
    "Romans", "I Corinthians", "II Corinthians", "Galatians", "Ephesians",
    "Philippians", "Colossians", "I Thessalonians", "II Thessalonians",
    "I Timothy", "II Timothy", "Titus", "Philemon", "Hebrews", "James",
    "I Peter", "II Peter", "I John", "II John", "III John", "Jude",
    "Revelation of John",
)

LOOKUP_SQL = ("SELECT * FROM {} WHERE Book LIKE ? AND Chapter LIKE ? "
              "AND Versecount BETWEEN ? AND ?")
ENTITY_RE = re.compile(r"&(?:#\d+|#[xX][0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]*);")


def load_tool():
    loader = importlib.machinery.SourceFileLoader("make_sample_db", TOOL)
    spec = importlib.util.spec_from_loader("make_sample_db", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def module_verse_keys(module):
    """(book index, chapter, verse) of every verse entry mod2imp exports for the 66 books."""
    out = subprocess.run(["mod2imp", module], check=True, capture_output=True,
                         env=dict(os.environ, LC_ALL="C", LANG="C")).stdout
    keys = []
    index = {name: i for i, name in enumerate(CANON)}
    for m in re.finditer(rb"^\$\$\$(.+) (\d+):(\d+)$", out, re.M):
        book = index.get(m.group(1).decode())
        chapter, verse = int(m.group(2)), int(m.group(3))
        if book is not None and chapter > 0 and verse > 0:
            keys.append((book, chapter, verse))
    return keys


class SampleDatabaseTest(unittest.TestCase):
    """The database that the build's sample_db target made."""

    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(DB_FILE):
            raise AssertionError(f"no sample database at {DB_FILE!r}; "
                                 f"build the sample_db target first")
        cls.db = sqlite3.connect(f"file:{urllib.parse.quote(DB_FILE)}?mode=ro",
                                 uri=True)

    @classmethod
    def tearDownClass(cls):
        cls.db.close()

    def rows_in_order(self, table):
        return self.db.execute(
            f"SELECT Book, Chapter, Versecount, verse FROM {table} ORDER BY rowid"
        ).fetchall()

    def test_tables_and_columns(self):
        tables = {r[0] for r in self.db.execute(
            "SELECT name FROM sqlite_master WHERE type = 'table'")}
        self.assertEqual(tables, {w[0] for w in WINDOWS})
        for table, _text, _match in WINDOWS:
            columns = [(r[1], r[2]) for r in
                       self.db.execute(f"PRAGMA table_info({table})")]
            self.assertEqual(columns, [("Book", "TEXT"), ("Chapter", "INTEGER"),
                                       ("Versecount", "INTEGER"), ("verse", "TEXT")],
                             table)

    def test_66_books_in_canonical_order_matching_the_module(self):
        expected = {WEB_MODULE: module_verse_keys(WEB_MODULE),
                    RV_MODULE: module_verse_keys(RV_MODULE)}
        self.assertEqual(len(expected[RV_MODULE]), 31102)
        for table, default_text, _match in WINDOWS:
            with self.subTest(table=table):
                rows = self.rows_in_order(table)
                books = []
                for book, _c, _v, _t in rows:
                    if not books or books[-1] != book:
                        books.append(book)
                # 66 runs of 66 different names: every book once, contiguous.
                self.assertEqual(len(books), 66)
                self.assertEqual(len(set(books)), 66)
                self.assertEqual(books[0], default_text)
                index = {name: i for i, name in enumerate(books)}
                keys = [(index[b], c, v) for b, c, v, _t in rows]
                module = RV_MODULE if table == SPANISH_TABLE else WEB_MODULE
                self.assertEqual(len(keys), len(expected[module]))
                self.assertEqual(keys, expected[module])
                self.assertTrue(all(isinstance(c, int) and isinstance(v, int)
                                    for _b, c, v in keys))

    def test_default_book_text_finds_genesis_1_1_to_5(self):
        for table, default_text, match in WINDOWS:
            patterns = [default_text]
            if match == "contains":
                patterns.append("%" + default_text + "%")
            for pattern in patterns:
                with self.subTest(table=table, pattern=pattern):
                    rows = self.db.execute(LOOKUP_SQL.format(table),
                                           (pattern, "1", "1", "5")).fetchall()
                    self.assertEqual([(r[0], r[1], r[2]) for r in rows],
                                     [(default_text, 1, v) for v in range(1, 6)])
                    self.assertTrue(all(r[3] for r in rows))
            # Stored exactly as the window holds it: no recomposition or reordering.
            stored = self.db.execute(
                f"SELECT hex(Book) FROM {table} ORDER BY rowid LIMIT 1").fetchone()[0]
            self.assertEqual(stored, default_text.encode("utf-8").hex().upper(), table)

    def test_no_markup_or_stray_white_space_in_any_verse(self):
        for table, _text, _match in WINDOWS:
            with self.subTest(table=table):
                bad = self.db.execute(
                    f"SELECT Chapter, Versecount, verse FROM {table} "
                    f"WHERE instr(verse, '<') OR instr(verse, '>') "
                    f"OR instr(verse, '  ') OR verse <> trim(verse) "
                    f"OR instr(verse, char(9)) OR instr(verse, char(10)) "
                    f"OR instr(verse, char(13)) OR verse IS NULL LIMIT 5").fetchall()
                self.assertEqual(bad, [])
                with_amp = self.db.execute(
                    f"SELECT verse FROM {table} WHERE instr(verse, '&')").fetchall()
                self.assertEqual([v for (v,) in with_amp if ENTITY_RE.search(v)], [])

    def test_known_verses_of_every_table(self):
        web = {
            ("Genesis", 1, 1):
                "In the beginning, God created the heavens and the earth.",
            ("Revelation of John", 1, 8):
                "\u201CI am the Alpha and the Omega,\u201D says the Lord God, "
                "\u201Cwho is and who was and who is to come, the Almighty.\u201D",
            ("Revelation of John", 22, 21):
                "The grace of the Lord Jesus Christ be with all the saints. Amen.",
        }
        rv = {
            ("Genesis", 1, 1):
                "EN el principio cri\u00F3 Dios los cielos y la tierra.",
            ("Revelation of John", 22, 21):
                "La gracia de nuestro Se\u00F1or Jesucristo sea con todos "
                "vosotros. Am\u00E9n.",
        }
        for table, _text, _match in WINDOWS:
            rows = self.rows_in_order(table)
            books = []
            for book, _c, _v, _t in rows:
                if not books or books[-1] != book:
                    books.append(book)
            english = dict(zip(books, CANON))
            verses = {(english[b], c, v): t for b, c, v, t in rows}
            for key, text in (rv if table == SPANISH_TABLE else web).items():
                self.assertEqual(verses[key], text, (table, key))
            if table != SPANISH_TABLE:
                # The psalm title and the speaker heading are gone.
                self.assertTrue(verses[("Psalms", 3, 1)].startswith("Yahweh, how"))
                self.assertTrue(verses[("Song of Solomon", 1, 2)].startswith("Let him"))
            else:
                # Added words are marked up without spaces around them in the module.
                self.assertIn("que es Ramat del", verses[("Joshua", 19, 8)])


class CleanVerseTest(unittest.TestCase):
    """The markup stripping, on entries shaped like the modules' own."""

    @classmethod
    def setUpClass(cls):
        cls.tool = load_tool()

    def test_cases(self):
        note = '<note placement="foot"><reference type="annotateRef">1:1 </reference>' \
               'The Hebrew word is \u201C<hi type="italic">x</hi>\u201D.</note>'
        cases = (
            ("note between two words keeps a space",
             '<w lemma="strong:H0430">God</w>' + note + '<w>created</w> it.',
             "God created it."),
            ("note before punctuation leaves none",
             "twenty gerahs" + note + "); half", "twenty gerahs); half"),
            ("note after a comma before a word",
             "named him Moses," + note + "and said", "named him Moses, and said"),
            ("note before an opening quote", "he said," + note + "\u201CGo",
             "he said, \u201CGo"),
            ("note with spaces around", "Bdellium" + note + " and onyx",
             "Bdellium and onyx"),
            ("notes nest markup and may hold a note-like text",
             'a<note type="x"><rdg type="alternate">b <catchWord>c</catchWord></rdg>'
             '<note>d</note> e</note>f', "a f"),
            ("self-closing note is nothing", "a <note/>b", "a b"),
            ("titles and speakers are dropped",
             '<title canonical="true" type="psalm">A Psalm by David.</title> '
             '<lg sID="1"/> <speaker>Beloved</speaker> <l level="1" sID="2"/>'
             'Yahweh, how<l eID="2" level="1"/> <l sID="3"/>many',
             "Yahweh, how many"),
            ("quotation ends glued to the next word",
             '<q who="Jesus">\u201CGo.\u201D</q><w>Then</w> he', "\u201CGo.\u201D Then he"),
            ("quotation around punctuation only", 'Omega,</q>' + note +
             '<q who="Jesus">\u201D</q><w>says</w>', "Omega,\u201D says"),
            ("added words glued on both sides",
             'ej\u00E9rcito<transChange type="added">se llamaba</transChange><w>S\u00EDsara</w>',
             "ej\u00E9rcito se llamaba S\u00EDsara"),
            ("added words after an opening mark", '\u00BF<transChange>no es</transChange> la',
             "\u00BFno es la"),
            ("entities decoded", "salt &amp; light &lt;x&gt; &#233;&#x41;",
             "salt & light <x> \u00E9A"),
            ("space runs collapsed and trimmed", "  a \t <w>b</w>   \n c  ",
             "a b c"),
            ("glossary after the last verse is cut",
             'saints. Amen.  <chapter eID="Rev.22"/><div eID="g1" type="x-p"/> '
             '<div canonical="true" eID="g2" osisID="Rev" type="book"/> '
             '<div sID="g3" type="glossary"/> <title>Glossary</title> Abba is',
             "saints. Amen."),
            ("glossary start alone also cuts", 'Amen. <div sID="g3" type="glossary"/> Abba',
             "Amen."),
            ("book start marker does not cut",
             '<div canonical="true" osisID="Gen" sID="g1" type="book"/>In the', "In the"),
            ("marks kept in stored order, not normalised",
             "\u05D1\u05BC\u05B0\u05E8 e\u0301 \u1EBF",
             "\u05D1\u05BC\u05B0\u05E8 e\u0301 \u1EBF"),
            ("empty entry", '<chapter eID="Num.12"/><div eID="g" type="x-p"/>', ""),
        )
        for name, raw, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.tool.clean_verse(raw), expected)

    def test_broken_markup_is_an_error(self):
        for raw in ("a <note>never closed", "a < b", "a > b", "a <w>b</w",
                    "double &amp;amp; escaped", "nul \x00 byte"):
            with self.subTest(raw=raw):
                with self.assertRaises(self.tool.BuildError):
                    self.tool.clean_verse(raw)


class LocaleTest(unittest.TestCase):
    """Reading SWORD locale files and naming the books."""

    @classmethod
    def setUpClass(cls):
        cls.tool = load_tool()

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, data):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_byte_order_mark_and_sections(self):
        path = self.write("pt-utf8.conf",
                          "\uFEFF[Text]\nGenesis=G\u00E9nesis\r\nExodus = \u00CAxodo \n"
                          "# note\nExodus=second\n\n[Meta]\nName=pt\nGenesis=not this\n"
                          "[Book Abbrevs]\nGEN=1\n".encode("utf-8"))
        self.assertEqual(self.tool.read_locale_names(path),
                         {"Genesis": "G\u00E9nesis", "Exodus": "\u00CAxodo"})

    def test_unreadable_or_corrupt_files_are_errors(self):
        cases = (
            ("invalid UTF-8", b"[Text]\nGenesis=G\xe9nesis\n", "UTF-8"),
            ("no [Text] section", b"[Meta]\nName=xx\n", "[Text]"),
            ("line without =", b"[Text]\nGenesis\n", "line 2"),
        )
        for name, data, message in cases:
            with self.subTest(name):
                path = self.write("xx-utf8.conf", data)
                with self.assertRaisesRegex(self.tool.BuildError, re.escape(message)):
                    self.tool.read_locale_names(path)
        with self.assertRaisesRegex(self.tool.BuildError, "cannot read"):
            self.tool.read_locale_names(os.path.join(self.dir.name, "none.conf"))

    def test_book_names(self):
        tool = self.tool
        english = tool.book_names(None, "Jen\u00E8z ")
        self.assertEqual(english[0], "Jen\u00E8z ")
        self.assertEqual(english[1:], list(CANON[1:]))
        full = {b: "x" + b for b in CANON}
        self.assertEqual(tool.book_names(full, "G")[1:], ["x" + b for b in CANON[1:]])
        with self.assertRaisesRegex(tool.BuildError, "Jude"):
            tool.book_names({k: v for k, v in full.items() if k != "Jude"}, "G")
        with self.assertRaisesRegex(tool.BuildError, "both"):
            tool.book_names(dict(full, Exodus="xJude"), "G")
        # Genesis's locale name is replaced, so a clash with it is a clash.
        with self.assertRaisesRegex(tool.BuildError, "both"):
            tool.book_names(full, "xExodus")

    def test_second_choice_locale_and_missing_locale(self):
        self.write("zh_TW-utf8.conf", b"[Text]\n")
        self.assertTrue(self.tool.find_locale_file(
            self.dir.name, ("zh_Hant", "zh_TW")).endswith("zh_TW-utf8.conf"))
        with self.assertRaisesRegex(self.tool.BuildError, "hu-utf8.conf"):
            self.tool.find_locale_file(self.dir.name, ("hu",))


class ToolRunTest(unittest.TestCase):
    """The tool as the build runs it."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.target = os.path.join(self.dir.name, DB_NAME)

    def run_tool(self, target=None, **env):
        return subprocess.run(["/usr/bin/python3", TOOL, target or self.target],
                              capture_output=True, text=True, timeout=120,
                              env=dict(os.environ, **env))

    def assertFailedCleanly(self, result, *words):
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("error", result.stderr)
        for word in words:
            self.assertIn(word, result.stderr)
        self.assertEqual(result.stdout, "")

    def copy_locales(self, leave_out=()):
        locales = os.path.join(self.dir.name, "locales")
        os.mkdir(locales)
        for name in os.listdir(LOCALE_DIR):
            if name.endswith("-utf8.conf") and name not in leave_out:
                shutil.copy(os.path.join(LOCALE_DIR, name), locales)
        return locales

    def test_missing_module_leaves_no_file(self):
        for variable in ("PUSTAKORA_SAMPLE_WEB_MODULE", "PUSTAKORA_SAMPLE_RV_MODULE"):
            with self.subTest(variable):
                result = self.run_tool(**{variable: "NoSuchModule"})
                self.assertFailedCleanly(result, "NoSuchModule")
                self.assertEqual(os.listdir(self.dir.name), [])

    def test_failed_build_keeps_the_previous_database(self):
        with open(self.target, "wb") as f:
            f.write(b"previous database")
        result = self.run_tool(PUSTAKORA_SAMPLE_WEB_MODULE="NoSuchModule")
        self.assertFailedCleanly(result, "NoSuchModule")
        self.assertEqual(os.listdir(self.dir.name), [DB_NAME])
        with open(self.target, "rb") as f:
            self.assertEqual(f.read(), b"previous database")

    def test_missing_or_corrupt_locale_file(self):
        locales = self.copy_locales(leave_out=("hu-utf8.conf",))
        result = self.run_tool(PUSTAKORA_SAMPLE_LOCALE_DIR=locales)
        self.assertFailedCleanly(result, "hu-utf8.conf")
        with open(os.path.join(locales, "hu-utf8.conf"), "wb") as f:
            f.write(b"[Text]\nGenesis=M\xf3zes\n")
        result = self.run_tool(PUSTAKORA_SAMPLE_LOCALE_DIR=locales)
        self.assertFailedCleanly(result, "hu-utf8.conf", "UTF-8")
        self.assertEqual(os.listdir(self.dir.name), ["locales"])

    def test_bad_arguments(self):
        missing_folder = os.path.join(self.dir.name, "no", DB_NAME)
        self.assertFailedCleanly(self.run_tool(target=missing_folder), "does not exist")
        self.assertFailedCleanly(self.run_tool(target=self.dir.name), "is a folder")
        self.assertFailedCleanly(self.run_tool(PUSTAKORA_SAMPLE_WEB_MODULE="-h"),
                                 "invalid SWORD module name")
        usage = subprocess.run(["/usr/bin/python3", TOOL], capture_output=True, text=True)
        self.assertEqual(usage.returncode, 2)
        self.assertIn("usage", usage.stderr)
        self.assertEqual(os.listdir(self.dir.name), [])

    def test_success_replaces_the_old_file_and_a_stopped_run_leaves_nothing(self):
        with open(self.target, "wb") as f:
            f.write(b"previous database")
        result = self.run_tool()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(os.listdir(self.dir.name), [DB_NAME])
        mode = stat.S_IMODE(os.stat(self.target).st_mode)
        self.assertTrue(mode & stat.S_IRUSR and mode & stat.S_IRGRP, oct(mode))
        with sqlite3.connect(self.target) as db:
            self.assertEqual(db.execute("SELECT count(*) FROM bible_hungaria").fetchone(),
                             (31104,))
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchone(), ("ok",))

        # Stop a second run while it writes its temporary file.
        os.unlink(self.target)
        proc = subprocess.Popen(["/usr/bin/python3", TOOL, self.target],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 60
        while not any(n.endswith(".tmp") for n in os.listdir(self.dir.name)):
            self.assertIsNone(proc.poll(), "finished before it could be stopped")
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.01)
        proc.send_signal(signal.SIGTERM)
        _out, err = proc.communicate(timeout=60)
        self.assertEqual(proc.returncode, 128 + signal.SIGTERM, err)
        self.assertEqual(os.listdir(self.dir.name), [])


if __name__ == "__main__":
    unittest.main()
