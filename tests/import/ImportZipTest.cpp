// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Zips as pustakora-import sources: a DBL bundle's own language and book names, and every zip
// that could do harm refused with the scripture file byte for byte as it was and nothing left in
// the temporary folder, however the run ends.

#include "ImportRunner.h"
#include "ZipMaker.h"

#include "support/TempDir.h"

#include "import/ImportError.h"
#include "import/sources/ZipSource.h"

#include "store/EditionSchema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace {

// One chapter of a book as USX 3.
QByteArray usxBook(const char* code, const std::vector<const char*>& verses)
{
    // The book element and the start milestone of chapter 1 open the document. Each verse then
    // gets a start and an end milestone that share one sid, all inside a single paragraph. For
    // example, code "GEN" with two texts gives the sids "GEN 1:1" and "GEN 1:2".
    QByteArray usx = QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<usx version=\"3.0\">\n  <book code=\"") + code
                     + "\" style=\"id\" />\n  <chapter number=\"1\" style=\"c\" sid=\"" + code + " 1\" />\n"
                     + "  <para style=\"p\">\n";
    // Verse numbers come from each text's position in the vector, so text i becomes verse i + 1.
    // An empty vector gives a chapter that holds no verses.
    for (size_t i = 0; i < verses.size(); ++i) {
        const QByteArray sid = QByteArray(code) + " 1:" + QByteArray::number(static_cast<int>(i + 1));
        usx += "    <verse number=\"" + QByteArray::number(static_cast<int>(i + 1)) + "\" style=\"v\" sid=\"" + sid + "\" />"
               + verses[i] + "<verse eid=\"" + sid + "\" />\n";
    }
    // The end milestone of the chapter and the closing tags complete the elements opened above, so
    // the result is one well-formed chapter.
    return usx + "  </para>\n  <chapter eid=\"" + code + " 1\" />\n</usx>\n";
}

// One book of a test bundle: its USX code, one name written into metadata.xml as both the short
// and the long name, and the texts of chapter 1's verses in order.
struct BundleBook {
    const char* code;
    const char* shortName;
    std::vector<const char*> verses;
};

// A DBL text bundle as version 2 publishes it: metadata.xml with the language and the books'
// names, the books under release/USX_1/.
std::vector<ZipItem> dblBundle2(const char* iso, const char* script, const std::vector<BundleBook>& books)
{
    // names collects one <name> per book and structure one <content> per book. Both are spliced
    // into metadata.xml after the loop, so the metadata lists exactly the books whose USX items
    // are in the zip.
    QByteArray names, structure;
    std::vector<ZipItem> items;
    for (const BundleBook& book : books) {
        // The id ties a book's <name> to its <content> entry; "GEN" gives "book-gen". The
        // abbreviation written beside it is the first three characters of the code.
        const QByteArray id = "book-" + QByteArray(book.code).toLower();
        names += "    <name id=\"" + id + "\"><abbr>" + QByteArray(book.code).left(3) + "</abbr><short>" + book.shortName
                 + "</short><long>" + book.shortName + "</long></name>\n";
        // role carries the book code and src the path of the USX item pushed just below, so the
        // structure and the zip's entries name the same files.
        structure += "        <content name=\"" + id + "\" role=\"" + book.code + "\" src=\"release/USX_1/" + book.code
                     + ".usx\" />\n";
        items.push_back({"release/USX_1/" + std::string(book.code) + ".usx", usxBook(book.code, book.verses)});
    }
    // The language element carries both the ISO code and the script code. The inspect test relies
    // on this pair: "cmn" with "Hans" is expected to be reported as zh_Hans.
    items.push_back({"metadata.xml", QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                "<DBLMetadata id=\"4c6f6b616c\" revision=\"1\" version=\"2.2\">\n"
                                                "  <language><iso>")
                                         + iso + "</iso><scriptCode>" + script + "</scriptCode></language>\n" + "  <names>\n"
                                         + names + "  </names>\n"
                                         + "  <publications>\n    <publication default=\"true\" id=\"p1\">\n"
                                           "      <structure>\n"
                                         + structure + "      </structure>\n    </publication>\n  </publications>\n"
                                         + "</DBLMetadata>\n"});
    // A stylesheet under release/ completes the version 2 layout. Its content is a bare root
    // element.
    items.push_back({"release/styles.xml", "<stylesheet />"});
    return items;
}

// The same as version 1 publishes it: bookNames in metadata.xml, the books under USX_1/.
std::vector<ZipItem> dblBundle1(const char* iso, const std::vector<BundleBook>& books)
{
    // The version 1 layout keeps the names in a bookNames list keyed by the code attribute, with
    // no publications or structure. Its language element carries no script code.
    QByteArray names;
    std::vector<ZipItem> items;
    for (const BundleBook& book : books) {
        names += QByteArray("    <book code=\"") + book.code + "\"><long>" + book.shortName + "</long><short>"
                 + book.shortName + "</short><abbr>" + QByteArray(book.code).left(3) + "</abbr></book>\n";
        // Books go under USX_1/ at the zip's root, not under release/USX_1/ as in dblBundle2.
        items.push_back({"USX_1/" + std::string(book.code) + ".usx", usxBook(book.code, book.verses)});
    }
    items.push_back({"metadata.xml", QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                "<DBLMetadata id=\"4c6f6b616c\" revision=\"1\" type=\"text\" "
                                                "typeVersion=\"1.5\">\n  <language><iso>")
                                         + iso + "</iso></language>\n  <bookNames>\n" + names
                                         + "  </bookNames>\n</DBLMetadata>\n"});
    return items;
}

// Genesis has three verses and Matthew one, so an import of this bundle yields four rows. The
// first test checks that count as the sum of the first and the last book's verse counts.
const std::vector<BundleBook> indonesianBooks = {
    {"GEN",
     "Kitab Kejadian",
     {"Pada mulanya Allah menjadikan langit.", "Bumi masih kosong dan belum berbentuk.",
      "Allah berkata: Hendaklah ada terang."}},
    {"MAT", "Injil Matius", {"Inilah silsilah Yesus Kristus."}},
};
// Two verses of Genesis and one of Matthew give three rows. The names are in Devanagari, so a test
// can tell the bundle's names from those of a SWORD locale.
const std::vector<BundleBook> hindiBooks = {
    {"GEN", "उत्पत्ति", {"शुरुआत में परमेश्वर ने आकाश और धरती को बनाया।", "धरती सूनी और बिना आकार की थी।"}},
    {"MAT", "मत्ती", {"यह यीशु मसीह की वंशावली है।"}},
};
// These books have the same shape as the Hindi ones, but they are zipped by dblBundle1. The first
// test therefore reads both metadata layouts.
const std::vector<BundleBook> arabicBooks = {
    {"GEN", "سفر التكوين", {"في البداية خلق الله السماء والأرض.", "وكانت الأرض خالية وبلا شكل."}},
    {"MAT", "إنجيل متى", {"هذا نسب يسوع المسيح."}},
};

// Opens the database, creating the file if it is missing, and runs a script of one or more
// statements. ASSERT_* in a void function returns only from this function, so a failure ends exec,
// and gtest still marks the calling test as failed.
void exec(const std::string& database, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A SWORD module of a tiny OSIS text, whole as CrossWire zips it (mods.d/ and modules/).
std::vector<ZipItem> swordModuleItems(const TempDir& dir, const std::string& name, const QByteArray& confExtra = {})
{
    // The OSIS text is written beside the zips and turned into a module by makeSwordModule. Its
    // single verse, Genesis 1:1, has the same text as the row SetUp inserts, so an imported module
    // can be compared with that row.
    const std::string osis = dir.file(name + ".osis.xml");
    const QByteArray work = QByteArray::fromStdString(name);
    writeFile(osis, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osis "
                    "xmlns=\"http://www.bibletechnologies.net/2003/OSIS/namespace\"><osisText osisIDWork=\""
                        + work + "\" xml:lang=\"id\"><header><work osisWork=\"" + work
                        + "\"/></header><div type=\"book\" osisID=\"Gen\"><chapter osisID=\"Gen.1\">"
                          "<verse osisID=\"Gen.1.1\">Pada mulanya Allah menjadikan langit.</verse>"
                          "</chapter></div></osisText></osis>\n");
    // Each module gets its own folder named after it, so two calls with different names do not
    // overwrite each other's files.
    const std::string folder = dir.file("sword-" + name);
    // The fixed conf lines are followed by confExtra, which lets a case add a key such as
    // AbsoluteDataPath. An empty result means the module was built; any other text is the reason
    // it failed, and it is thrown.
    const std::string problem
        = makeSwordModule(folder, osis, name, "SourceType=OSIS\nEncoding=UTF-8\nLang=id\n" + confExtra);
    if (!problem.empty())
        throw std::runtime_error(problem);
    // The module's data files keep their paths under modules/, and the conf is added under
    // mods.d/. These are the two folders that a SWORD module zip holds.
    std::vector<ZipItem> items = folderItems(folder + "/modules", "modules/");
    QFile conf(QString::fromStdString(folder + "/mods.d/" + name + ".conf"));
    if (!conf.open(QIODevice::ReadOnly))
        throw std::runtime_error("no conf");
    // The conf's entry name is lowercased, so "Naik" gives mods.d/naik.conf. This is the name the
    // unsafe cases look up and the one the expected messages quote.
    items.push_back({"mods.d/" + QByteArray::fromStdString(name).toLower().toStdString() + ".conf", conf.readAll()});
    return items;
}

// Each test gets a fresh TempDir with a database holding one bible table of one row. Each test
// also gets an empty private temporary folder that every run is pointed at, so the test can see
// what is left there.
class ImportZip : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = dir_.file("holybible.db");
        // The single row, Kejadian 1:1, is the baseline. Refused imports must leave the file byte
        // for byte unchanged, and the unsafe-zip test checks that the table still has exactly one
        // row.
        exec(database_, store::createEditionTableSql("bible")
                            + "; INSERT INTO bible VALUES ('Kejadian', 1, 1, 'Pada mulanya Allah menjadikan langit.');");
        // The folder must exist before the first run, because TMPDIR points at it and leftInTmp
        // lists it.
        QDir().mkpath(tmp());
    }

    std::string file(const std::string& name) const { return dir_.file(name); }
    QString q(const std::string& s) const { return QString::fromStdString(s); }
    QString db() const { return q(database_); }
    // The importer's temporary folder: a private one, to see that it is left empty.
    QString tmp() const { return q(dir_.file("tmp")); }
    // Hidden entries are listed too, so a dot-folder left by an unpacker counts as left behind.
    // The entries . and .. are excluded, so an empty folder gives an empty list.
    QStringList leftInTmp() const { return QDir(tmp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    // Runs the importer with TMPDIR at the private folder, HOME at the test folder, and SWORD_PATH
    // at a path that no test here creates. Neither the user's home nor an installed SWORD library
    // takes part in the run.
    ImportResult import(const QStringList& arguments)
    {
        ImportRun run{arguments,
                      {QStringLiteral("TMPDIR=") + tmp(), QStringLiteral("HOME=") + q(dir_.path()),
                       QStringLiteral("SWORD_PATH=") + q(dir_.file("no-sword"))},
                      {},
                      {}};
        return runImport(run);
    }

    // dir_ holds every file of a test; database_ is the path of holybible.db inside it, set in
    // SetUp.
    TempDir dir_;
    std::string database_;
};

TEST_F(ImportZip, ABundlesNamesServeATableOfItsLanguageUnlessOtherNamesAreAskedFor)
{
    makeZip(file("ind.zip"), dblBundle2("ind", "Latn", indonesianBooks));
    makeZip(file("hin.zip"), dblBundle2("hin", "Deva", hindiBooks));
    makeZip(file("arb.zip"), dblBundle1("arb", arabicBooks));
    // Each case gives the zip, extra options, the target table, and the expected book names of the
    // first and the last row. It also gives a pattern that stderr must contain. The pattern ^$
    // asks that stderr carry no note at all.
    const struct {
        const char* zip;
        QStringList options;
        const char* table;
        const char* genesis;
        const char* matthew;
        const char* note; // a regular expression the notes match
    } cases[] = {
        {"ind.zip",
         {},
         "bible",
         "Kitab Kejadian",
         "Injil Matius",
         "note: bible: the books are named as in the bundle's metadata\\.xml\\n"},
        {"hin.zip",
         {},
         "bible_hindi",
         "उत्पत्ति",
         "मत्ती",
         "note: bible_hindi: the books are named as in the bundle's metadata\\.xml\\n"},
        {"arb.zip",
         {},
         "bible_arab",
         "سفر التكوين",
         "إنجيل متى",
         "note: bible_arab: the books are named as in the bundle's metadata\\.xml\\n"},
        // A table of no edition takes them too.
        {"hin.zip", {"--any-table"}, "hindi_sendiri", "उत्पत्ति", "मत्ती", "the books are named as in the bundle's"},
        // Names in another language than the table's are not the table's readers' names.
        {"ind.zip",
         {},
         "bible_arab",
         "تكوين",
         "متي",
         "note: bible_arab: the book names in the bundle's metadata\\.xml are in id, not in the table's language "
         "\\(ar\\); they are not used"},
        {"arb.zip", {}, "bible_hindi", "تكوين", "متي", "are in ar, not in the table's language \\(hi\\)"},
        // --book-names is the user's own choice: no word about the bundle.
        {"hin.zip", {"--book-names", "en"}, "bible_hindi", "Genesis", "Matthew", "^$"},
        {"ind.zip", {"--book-names", "de"}, "bible", "1. Mose", "Matthäus", "^$"},
    };
    // All cases share one database, and some write a table that an earlier case wrote. For
    // example, bible_hindi is written first from hin.zip and later from arb.zip. The expected row
    // counts therefore hold only because each import replaces the table's rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zip) + " into " + c.table);
        const ImportResult result = import(c.options + QStringList{db(), c.table, q(file(c.zip))});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const std::vector<Row> rows = readRows(database_, c.table);
        ASSERT_FALSE(rows.empty());
        // Rows come in book order, so the first row is Genesis 1:1 and the last is Matthew's only
        // verse. Column 0 holds the book name and column 3 the text.
        EXPECT_EQ(std::get<0>(rows.front()), c.genesis);
        EXPECT_EQ(std::get<0>(rows.back()), c.matthew);
        EXPECT_TRUE(result.err.contains(QRegularExpression(QString::fromUtf8(c.note)))) << result.err.toStdString();
        // The verse texts depend only on the zip, since the table and the options change only the
        // names. For hin.zip, the first text is the Hindi Genesis 1:1.
        const std::vector<BundleBook>& books = QLatin1String(c.zip) == QLatin1String("ind.zip")   ? indonesianBooks
                                               : QLatin1String(c.zip) == QLatin1String("hin.zip") ? hindiBooks
                                                                                                  : arabicBooks;
        EXPECT_EQ(std::get<3>(rows.front()), books.front().verses.front());
        // Worked counts: ind.zip gives 3 + 1 = 4 rows, while hin.zip and arb.zip give 2 + 1 = 3.
        // Using front and back holds only while each bundle has two books.
        EXPECT_EQ(rows.size(), books.front().verses.size() + books.back().verses.size());
        // The check runs inside the loop, so a folder left behind by any one run fails at that
        // run's case.
        EXPECT_EQ(leftInTmp(), QStringList());
    }
}

TEST_F(ImportZip, InspectSaysABundlesFormatLanguageAndWhoseNames)
{
    makeZip(file("hin.zip"), dblBundle2("hin", "Deva", hindiBooks));
    makeZip(file("zho.zip"),
            dblBundle2("cmn", "Hans",
                       {{"GEN", "创世记", {"起初，神创造了天和地。"}}, {"MAT", "马太福音", {"这是耶稣基督的家谱。"}}}));
    // Each entry of lines must appear somewhere in stdout as a substring, not as a whole line.
    // warns says whether "Warning:" must appear at all.
    const struct {
        const char* zip;
        QStringList table;
        std::vector<const char*> lines;
        bool warns;
    } cases[] = {
        {"hin.zip",
         {},
         {"Format:      DBL text bundle\n", "Language:    hi\n", "Book names:  the bundle's metadata.xml\n",
          "  Gen   उत्पत्ति  (1 chapter, 2 verses)\n", "  Matt  मत्ती  (1 chapter, 1 verse)\n",
          "First verse: उत्पत्ति 1:1  शुरुआत में परमेश्वर ने आकाश और धरती को बनाया।\n"},
         false},
        // Mandarin in simplified characters is the catalogue's zh_Hans.
        {"zho.zip",
         {"bible_china"},
         {"Language:    zh_Hans\n", "Book names:  the bundle's metadata.xml\n", "创世记"},
         false},
        {"hin.zip", {"bible_french"}, {"Book names:  SWORD locale fr\n", "Warning: bible_french: the book names in"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zip);
        // An empty table list gives "--inspect SOURCE", and a one-element list gives "--inspect
        // TABLE SOURCE".
        const ImportResult result = import(QStringList{"--inspect"} + c.table + QStringList{q(file(c.zip))});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        for (const char* line : c.lines)
            EXPECT_TRUE(result.out.contains(QString::fromUtf8(line))) << line << "\n" << result.out.toStdString();
        // Comparing the flag with the output catches both an unexpected warning and a missing one.
        EXPECT_EQ(c.warns, result.out.contains(QLatin1String("Warning:"))) << result.out.toStdString();
    }
}

TEST_F(ImportZip, OneOfSeveralModulesIsChosenByName)
{
    // The items of both modules go into one zip, so it holds two confs under mods.d/ and two trees
    // under modules/.
    std::vector<ZipItem> items = swordModuleItems(dir_, "Satu");
    for (ZipItem& item : swordModuleItems(dir_, "Dua"))
        items.push_back(std::move(item));
    makeZip(file("modules.zip"), items);

    // The hash taken here is compared after each refused run, so a refused run must not touch the
    // database at all.
    const QByteArray before = fileHash(database_);
    ImportResult result = import({db(), "bible", q(file("modules.zip"))});
    EXPECT_EQ(result.exitCode, 1);
    // Either order of the two names is accepted. The message must also point the user to the
    // zip/MODULE form.
    EXPECT_TRUE(result.err.contains(QRegularExpression(
        "modules\\.zip holds 2 SWORD Bible modules \\((Dua, Satu|Satu, Dua)\\); name one as .*modules\\.zip/MODULE")))
        << result.err.toStdString();
    EXPECT_EQ(fileHash(database_), before);

    // A source of the form zip/name chooses one module. Neither module is named Tiga, so the run
    // is refused.
    result = import({db(), "bible", q(file("modules.zip/Tiga"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QLatin1String("holds no SWORD Bible module named Tiga"))) << result.err.toStdString();
    EXPECT_EQ(fileHash(database_), before);

    // --any-table lets a table that is not one of the editions, here satu, be written. The
    // expected row is the Satu module's one verse, identical to the fixture's seed row.
    result = import({"--any-table", db(), "satu", q(file("modules.zip/Satu"))});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(readRows(database_, "satu"), (std::vector<Row>{{"Kejadian", 1, 1, "Pada mulanya Allah menjadikan langit."}}));
    EXPECT_EQ(leftInTmp(), QStringList());
}

// Replaces every `from` in the file's bytes with `to`, of the same length: the zip is libzip's,
// the fault one no zip tool writes.
void patch(const std::string& path, const QByteArray& from, const QByteArray& to)
{
    // The whole file is read. The check that from occurs makes a patch that matches nothing fail
    // at once rather than pass silently. replace then changes every occurrence, and keeping the
    // length keeps every offset in the zip pointing at the same bytes.
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    ASSERT_TRUE(bytes.contains(from));
    writeFile(path, bytes.replace(from, to));
}

// The 32-bit little-endian field at `offset` after each `signature` set to `value`.
void patchField(const std::string& path, const QByteArray& signature, int offset, quint32 value)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // Every occurrence of the signature is patched, one per entry, and the value is written low
    // byte first. For example, 20 becomes the bytes 14 00 00 00.
    for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1))
        for (int i = 0; i < 4; ++i)
            bytes[at + offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    writeFile(path, bytes);
}

// One verse of Genesis in USFM. Most unsafe zips use it as their content, so each would be a
// readable book apart from its one fault.
const QByteArray genesis = "\\id GEN\n\\c 1\n\\p\n\\v 1 Pada mulanya Allah menjadikan langit.\n";

// make builds the zip in the given folder and returns the SOURCE argument. This is the zip's path,
// or a module chosen inside it.
struct UnsafeZip {
    const char* name;
    std::function<std::string(const TempDir&)> make; // the SOURCE
    const char* message;                             // a regular expression
};

const UnsafeZip unsafeZips[] = {
    {"a name that climbs out",
     [](const TempDir& d) {
         // The name climbs two levels above books/, out of any folder it would be unpacked into.
         makeZip(d.file("z.zip"), {{"books/../../GEN.usfm", genesis}});
         return d.file("z.zip");
     },
     "z\\.zip: entry \"books/\\.\\./\\.\\./GEN\\.usfm\" leads out of the folder it is unpacked into"},
    {"a name that climbs out with Windows separators",
     [](const TempDir& d) {
         // Backslashes must be treated as separators. The expected message shows the name as
         // "../GEN.usfm" with a forward slash.
         makeZip(d.file("z.zip"), {{"..\\GEN.usfm", genesis}});
         return d.file("z.zip");
     },
     "entry \"\\.\\./GEN\\.usfm\" leads out of the folder"},
    {"an absolute name",
     [](const TempDir& d) {
         makeZip(d.file("z.zip"), {{"/tmp/GEN.usfm", genesis}});
         return d.file("z.zip");
     },
     "entry \"/tmp/GEN\\.usfm\" is an absolute path; the zip is refused"},
    {"a drive letter",
     [](const TempDir& d) {
         // Under POSIX rules "C:/Windows/..." is a relative name, so the drive needs its own
         // refusal.
         makeZip(d.file("z.zip"), {{"C:/Windows/GEN.usfm", genesis}});
         return d.file("z.zip");
     },
     "entry \"C:/Windows/GEN\\.usfm\" names a drive"},
    {"a symbolic link",
     [](const TempDir& d) {
         // For a symbolic link, the entry's bytes are the link's target path.
         makeZip(d.file("z.zip"), {{"GEN.usfm", "/etc/passwd", ZipItem::Kind::Symlink}});
         return d.file("z.zip");
     },
     "entry \"GEN\\.usfm\" is a symbolic link; the zip is refused"},
    {"an encrypted entry",
     [](const TempDir& d) {
         makeZip(d.file("z.zip"), {{"GEN.usfm", genesis, ZipItem::Kind::File, true}});
         return d.file("z.zip");
     },
     "entry \"GEN\\.usfm\" is encrypted; pustakora-import reads no encrypted zip"},
    {"a bomb: 64 MiB that pack into some 64 KiB",
     [](const TempDir& d) {
         // 64 << 20 is 67,108,864 spaces after the verse. Runs of spaces deflate to a tiny
         // fraction of that, far past the 100-to-1 ratio named in the message.
         makeZip(d.file("z.zip"), {{"GEN.usfm", genesis + QByteArray(64 << 20, ' ')}});
         return d.file("z.zip");
     },
     "entry \"GEN\\.usfm\" unpacks to over 100 times its packed size \\(a zip bomb\\?\\); the zip is refused"},
    {"sizes in the header smaller than the entry",
     [](const TempDir& d) {
         // The entry is some 4,000 bytes. Both headers are then set to declare 20, so the stored
         // sizes lie about the data. Either the reader stops at the overrun or the zip library
         // reports damage, and the alternation accepts both.
         makeZip(d.file("z.zip"), {{"GEN.usfm", genesis + QByteArray(4000, ' ')}});
         // Offset 22 after a local header's signature is its uncompressed size, and offset 24
         // after a central directory signature is the same field there.
         patchField(d.file("z.zip"), QByteArray("PK\x03\x04", 4), 22, 20);
         patchField(d.file("z.zip"), QByteArray("PK\x01\x02", 4), 24, 20);
         return d.file("z.zip");
     },
     "entry \"GEN\\.usfm\" (unpacks to more than the 20 bytes it declares|is damaged)"},
    {"one name twice",
     [](const TempDir& d) {
         // "GEX.usfm" and "GEN.usfm" have the same length, so the patch yields two entries with
         // one name. Either the importer names the duplicate, or the zip cannot be opened at all.
         makeZip(d.file("z.zip"), {{"GEN.usfm", genesis}, {"GEX.usfm", genesis}});
         patch(d.file("z.zip"), "GEX.usfm", "GEN.usfm");
         return d.file("z.zip");
     },
     "z\\.zip holds \"GEN\\.usfm\" twice|z\\.zip is no zip that can be read"},
    {"a damaged zip",
     [](const TempDir& d) {
         makeZip(d.file("z.zip"), {{"GEN.usfm", genesis}, {"MAT.usfm", "\\id MAT\n"}});
         // Cutting the file to 60 bytes keeps only the start of the first entry and drops the
         // central directory at the end.
         QFile::resize(QString::fromStdString(d.file("z.zip")), 60);
         return d.file("z.zip");
     },
     "z\\.zip is no zip that can be read: "},
    {"a zip of no scripture",
     [](const TempDir& d) {
         // One folder entry and two files, none of them scripture. The message must list the two
         // files.
         makeZip(d.file("z.zip"),
                 {{"photos/", {}, ZipItem::Kind::Folder}, {"photos/a.png", "\x89PNG"}, {"photos/notes.txt", "catatan"}});
         return d.file("z.zip");
     },
     "z\\.zip is no DBL text bundle, SWORD module zip, nor a zip of USFM, USX, OSIS or Zefania files; it holds "
     "photos/a\\.png, photos/notes\\.txt"},
    {"a bundle whose metadata is not DBL's",
     [](const TempDir& d) {
         // Only metadata.xml is replaced and the USX books stay, so the refusal comes from the
         // metadata's root element alone. The message gives a file:line:column position.
         std::vector<ZipItem> items = dblBundle2("ind", "Latn", indonesianBooks);
         for (ZipItem& item : items)
             if (item.name == "metadata.xml")
                 item.bytes = "<metadata><language>ind</language></metadata>";
         makeZip(d.file("z.zip"), items);
         return d.file("z.zip");
     },
     "z\\.zip/metadata\\.xml:1:\\d+: metadata\\.xml is no DBL metadata \\(its root is <metadata>\\)"},
    {"a module whose conf reads from elsewhere",
     [](const TempDir& d) {
         // The extra conf line names a folder outside the zip, which must be refused.
         makeZip(d.file("z.zip"), swordModuleItems(d, "Luar", "AbsoluteDataPath=/usr/share/sword/modules/texts/\n"));
         return d.file("z.zip");
     },
     "z\\.zip/mods\\.d/luar\\.conf: AbsoluteDataPath names a folder outside the zip; the zip is refused"},
    {"a module whose data path climbs out",
     [](const TempDir& d) {
         // The conf's DataPath is rewritten to climb above modules/ three times.
         std::vector<ZipItem> items = swordModuleItems(d, "Naik");
         for (ZipItem& item : items)
             if (item.name == "mods.d/naik.conf")
                 item.bytes.replace("DataPath=./modules/texts/rawtext/Naik/", "DataPath=./modules/../../../etc/");
         makeZip(d.file("z.zip"), items);
         return d.file("z.zip");
     },
     "DataPath \"\\./modules/\\.\\./\\.\\./\\.\\./etc/\" is not a folder under the zip's modules/"},
    {"a module chosen in a zip of books",
     [](const TempDir& d) {
         // The /KJV suffix asks for a module from a zip of plain books, so the refusal is that
         // there are no modules to choose from.
         makeZip(d.file("z.zip"), {{"GEN.usfm", genesis}});
         return d.file("z.zip/KJV");
     },
     "z\\.zip holds no SWORD modules to choose KJV from"},
};

TEST_F(ImportZip, EveryUnsafeZipIsRefusedWithTheFileUnchangedAndNothingLeftBehind)
{
    for (const UnsafeZip& unsafe : unsafeZips) {
        SCOPED_TRACE(unsafe.name);
        // Each case builds its zip in its own folder, so no case's z.zip is left for the next.
        TempDir zips;
        const std::string source = unsafe.make(zips);
        const QByteArray before = fileHash(database_);
        const ImportResult result = import({db(), "bible", q(source)});
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QRegularExpression(QString::fromUtf8(unsafe.message))))
            << "stderr: " << result.err.toStdString() << "\nexpected: " << unsafe.message;
        // Every refusal must end stderr with the same closing line.
        EXPECT_TRUE(result.err.endsWith(QLatin1String("\nNothing was changed.\n"))) << result.err.toStdString();
        EXPECT_EQ(fileHash(database_), before);
        // SQLite keeps its rollback journal beside the database as holybible.db-journal, and none
        // may remain after the run.
        EXPECT_FALSE(QFile::exists(db() + QStringLiteral("-journal")));
        // Nothing is left unpacked, nor where a name pointed (the private temporary folder's
        // parent for a name that climbs out of it).
        EXPECT_EQ(leftInTmp(), QStringList());
    }
    // The absolute-name case pointed at /tmp/GEN.usfm, so nothing may have been written there.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/GEN.usfm")));
    // The seed row is still the table's only row.
    EXPECT_EQ(readRows(database_, "bible").size(), 1u);
}

TEST_F(ImportZip, AnInterruptWhileAZipIsReadLeavesTheFileAndNoUnpackedFolder)
{
    // One long book, zipped, written into twelve tables: a while to read and to write.
    QByteArray usfm = "\\id GEN\n";
    // 500 chapters of 60 verses each give 30,000 verses.
    for (int c = 1; c <= 500; ++c) {
        usfm += "\\c " + QByteArray::number(c) + "\n\\p\n";
        for (int v = 1; v <= 60; ++v)
            usfm += "\\v " + QByteArray::number(v) + " Pada mulanya Allah menjadikan langit, ayat " + QByteArray::number(v)
                    + " pasal " + QByteArray::number(c) + ".\n";
    }
    makeZip(file("long.zip"), {{"01-GEN.usfm", usfm}});
    QByteArray map;
    // Twelve tables are each mapped to long.zip in the map file, so one run reads the zip and
    // writes twelve tables.
    for (const char* table :
         {"bible", "bible_hindi", "bible_china", "bible_french", "bible_italia", "bible_belanda", "bible_jerman",
          "bible_spanyol", "bible_portugis", "bible_vietnam", "bible_rusia", "bible_arab"})
        map += QByteArray(table) + " long.zip\n";
    writeFile(file("long.map"), map);

    const QByteArray before = fileHash(database_);
    bool sawFolder = false;
    // Only TMPDIR is set here. whileRunning runs while the child is alive and receives its pid.
    ImportRun run{{"--map", q(file("long.map")), db()}, {QStringLiteral("TMPDIR=") + tmp()}, {}, {}};
    // The callback polls the private folder every millisecond, for at most 60 seconds, until an
    // entry appears there, then sends SIGINT. sawFolder records whether the wait ended on an entry
    // or at the deadline.
    run.whileRunning = [&](qint64 pid) {
        // Interrupted as soon as the zip is being unpacked or read.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (leftInTmp().isEmpty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawFolder = !leftInTmp().isEmpty();
        ::kill(static_cast<pid_t>(pid), SIGINT);
    };
    const ImportResult result = runImport(run);
    EXPECT_TRUE(sawFolder);
    // 130 is 128 plus 2, the number of SIGINT, the usual exit status of a run ended by an
    // interrupt.
    EXPECT_EQ(result.exitCode, 130) << result.err.toStdString();
    // The whole of stderr must be this one line.
    EXPECT_EQ(result.err, QStringLiteral("pustakora-import: interrupted; nothing was changed.\n"));
    EXPECT_EQ(fileHash(database_), before);
    // The folder seen during the run must be gone once the run ends.
    EXPECT_EQ(leftInTmp(), QStringList());
}

// The limits, small enough to reach with a small zip, in the reader itself.
TEST_F(ImportZip, TheLimitsCountWhatIsReallyUnpacked)
{
    // 01-GEN.usfm is the verse followed by 3,000 spaces; the other two books are one short verse
    // each. That makes three entries in all.
    makeZip(file("books.zip"), {{"01-GEN.usfm", genesis + QByteArray(3000, ' ')},
                                {"40-MAT.usfm", "\\id MAT\n\\c 1\n\\p\n\\v 1 Inilah silsilah Yesus Kristus.\n"},
                                {"41-MRK.usfm", "\\id MRK\n\\c 1\n\\p\n\\v 1 Inilah permulaan Injil.\n"}});
    // readZip runs in this process, so TMPDIR is set here and restored at the end. isNull tells an
    // unset variable from one set to an empty value.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp().toUtf8());
    // An empty ZipLimits keeps its default values, and each designated initializer changes one
    // field only.
    const struct {
        const char* name;
        import::ZipLimits limits;
        const char* message; // empty: read
    } cases[] = {
        {"within every limit", {}, ""},
        {"more entries than allowed", {.entries = 2}, "holds 3 entries, more than the 2 a source may have"},
        {"more bytes than allowed", {.totalBytes = 2048}, "unpacks to more than 2\\.00 KiB"},
        {"a ratio past the limit once past its floor",
         {.ratio = 5, .ratioFloor = 1000},
         "entry \"01-GEN\\.usfm\" unpacks to over 5 times its packed size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString format;
        // A read that succeeds requires an empty message, and a thrown ImportError requires a
        // matching non-empty one. Any other exception escapes and fails the test.
        try {
            const import::ScriptureText text = import::readZip(
                q(file("books.zip")), {}, [](const QString&) {}, &format, c.limits);
            EXPECT_STREQ(c.message, "");
            EXPECT_EQ(format, QStringLiteral("USFM (a zip of books)"));
            EXPECT_EQ(text.books.size(), 3u);
        } catch (const import::ImportError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QRegularExpression(QString::fromUtf8(c.message))))
                << e.what() << "\nexpected: " << c.message;
            EXPECT_STRNE(c.message, "");
        }
        // The check runs after both a success and a refusal, so neither may leave an unpacked
        // folder.
        EXPECT_EQ(leftInTmp(), QStringList());
    }
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

} // namespace
