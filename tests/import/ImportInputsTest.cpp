// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Inputs nobody planned for: a module with only the New Testament and no SourceType, titles at
// verse 0, Zefania books past 66, files that are no XML at all, a scripture file in a folder whose
// name is not ASCII. Each is read the way its like is read in every other format, or named in
// the message.

#include "ImportRunner.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Each test gets its own fixture and so its own TempDir, which holds the SWORD library, the home
// folder and the scripture file. One test never sees another's modules or database.
class ImportInputs : public ::testing::Test {
protected:
    // Every module a test makes goes into this folder. import() passes the same folder as
    // SWORD_PATH, so a bare module name given on the command line is found here.
    std::string swordPath() const { return dir_.file("sword"); }

    // The two empty braces leave the last two ImportRun fields at their defaults. Only the
    // arguments and the environment differ between calls.
    ImportResult import(const QStringList& arguments)
    {
        // A private SWORD folder and home: only the test's modules, none of the machine's user's.
        return runImport(ImportRun{arguments,
                                   {QStringLiteral("SWORD_PATH=") + QString::fromStdString(swordPath()),
                                    QStringLiteral("HOME=") + QString::fromStdString(dir_.path())},
                                   {},
                                   {}});
    }

    // db() and rows() both name scripture.db, so rows() reads back exactly the file the import was
    // told to write.
    QString db() const { return QString::fromStdString(dir_.file("scripture.db")); }
    // readRows needs the file to exist, so call this only after an import that succeeded.
    std::vector<Row> rows(const char* table) const { return readRows(dir_.file("scripture.db"), table); }

    TempDir dir_;
};

// Wraps the raw chapter markup `chapters` in a minimal OSIS document of one book div whose osisID
// is `book`. The work is named Inputs and the text's language is ko.
QByteArray osisBook(const char* book, const char* chapters)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<osis xmlns=\"http://www.bibletechnologies.net/2003/OSIS/namespace\">\n"
                      "<osisText osisIDWork=\"Inputs\" xml:lang=\"ko\">\n"
                      "<header><work osisWork=\"Inputs\"/></header>\n<div type=\"book\" osisID=\"")
           + book + "\">\n" + chapters + "\n</div>\n</osisText>\n</osis>\n";
}

TEST_F(ImportInputs, ANewTestamentModuleWithoutSourceTypeIsReadAsOsis)
{
    const std::string osis = dir_.file("john.osis.xml");
    // The note with plain text and the note holding a cross-reference sit inside the verses. The
    // section title sits before them and is not a verse.
    writeFile(osis, osisBook("John", "<chapter osisID=\"John.3\">\n<title type=\"section\">Kasih Allah</title>\n"
                                     "<verse osisID=\"John.3.16\">Word<note>Greek: Logos</note>, spoken for all.</verse>\n"
                                     "<verse osisID=\"John.3.17\">The light<note type=\"crossReference\">"
                                     "<reference osisRef=\"Gen.1.3\">Gen 1:3</reference></note> came.</verse>\n"
                                     "</chapter>"));
    // The conf a user writes first: no SourceType, no filters.
    ASSERT_EQ(makeSwordModule(swordPath(), osis, "JohnOnly", "Encoding=UTF-8\nLang=en\nDescription=John only\n"), "");
    // The names are English, so the rows say "John" whatever the module's Lang is.
    const ImportResult result = import(
        {QStringLiteral("--book-names"), QStringLiteral("en"), db(), QStringLiteral("bible"), QStringLiteral("JohnOnly")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Both notes and the section title are gone and only the verse text remains. With "Greek:
    // Logos" dropped, the verse reads "Word, spoken for all."
    EXPECT_EQ(rows("bible"),
              (std::vector<Row>{{"John", 3, 16, "Word, spoken for all."}, {"John", 3, 17, "The light came."}}));
}

// A locked module (its conf keeps CipherKey= with no key, as a publisher ships it) would give
// noise; it is refused, saying what unlocks it. With its key it is read as any other.
TEST_F(ImportInputs, ALockedModuleIsRefusedUntilItsKeyIsGiven)
{
    const std::string osis = dir_.file("locked.osis.xml");
    writeFile(osis, osisBook("John",
                             "<chapter osisID=\"John.1\">\n<verse osisID=\"John.1.1\">Pada mulanya adalah Firman.</verse>\n"
                             "</chapter>"));
    // Enciphered storage writes the module's data locked, while its conf keeps an empty
    // CipherKey=. This is the state the first import must refuse.
    ASSERT_EQ(makeSwordModule(swordPath(), osis, "Locked", "SourceType=OSIS\nEncoding=UTF-8\nLang=id\nCipherKey=\n",
                              ModuleStorage::Enciphered),
              "");
    // The arguments are kept so that the second import differs from the first only in the conf.
    const QStringList arguments{QStringLiteral("--book-names"), QStringLiteral("en"), db(), QStringLiteral("bible"),
                                QStringLiteral("Locked")};
    const ImportResult locked = import(arguments);
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_TRUE(locked.err.contains(QStringLiteral("SWORD module Locked is locked: its conf has no key after CipherKey=")))
        << locked.err.toStdString();
    EXPECT_TRUE(locked.err.contains(QStringLiteral("Nothing was changed."))) << locked.err.toStdString();
    // The database did not exist before this run, so its absence shows the refusal came before
    // anything was written.
    EXPECT_FALSE(QFileInfo::exists(db()));

    // The whole conf is replaced, not patched, so the driver and DataPath lines are written out
    // again next to the key.
    writeFile(swordPath() + "/mods.d/Locked.conf",
              "[Locked]\nDataPath=./modules/texts/ztext/Locked/\nModDrv=zText\nCompressType=ZIP\nBlockType=BOOK\n"
              "SourceType=OSIS\nEncoding=UTF-8\nLang=id\nCipherKey="
                  + QByteArray(testCipherKey) + "\n");
    const ImportResult unlocked = import(arguments);
    ASSERT_EQ(unlocked.exitCode, 0) << unlocked.err.toStdString();
    EXPECT_EQ(rows("bible"), (std::vector<Row>{{"John", 1, 1, "Pada mulanya adalah Firman."}}));
}

// A psalm's title at verse 0: left out by every route, with the same note.
TEST_F(ImportInputs, TitlesAtVerseZeroAreLeftOutWithANoteByOsisAndModuleAlike)
{
    const std::string osis = dir_.file("psalms.osis.xml");
    writeFile(osis, osisBook("Ps", "<chapter osisID=\"Ps.3\">\n"
                                   "<verse osisID=\"Ps.3.0\">Mazmur Daud, ketika ia lari.</verse>\n"
                                   "<verse osisID=\"Ps.3.1\">여호와여 나의 대적이 많습니다.</verse>\n"
                                   "<verse osisID=\"Ps.3.2\">많은 사람이 말합니다.</verse>\n</chapter>\n"
                                   "<chapter osisID=\"Ps.4\">\n<verse osisID=\"Ps.4.0\">Untuk pemimpin biduan.</verse>\n"
                                   "<verse osisID=\"Ps.4.1\">내가 부를 때에 응답하소서.</verse>\n</chapter>"));
    ASSERT_EQ(makeSwordModule(swordPath(), osis, "PsalmTitles", "SourceType=OSIS\nEncoding=UTF-8\nLang=ko\n"), "");
    const std::string zefania = dir_.file("psalms.zefania.xml");
    writeFile(zefania, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLBIBLE biblename=\"Inputs\">\n"
                       "<BIBLEBOOK bnumber=\"19\"><CHAPTER cnumber=\"3\">\n"
                       "<VERS vnumber=\"0\">Mazmur Daud, ketika ia lari.</VERS>\n"
                       "<VERS vnumber=\"1\">여호와여 나의 대적이 많습니다.</VERS>\n"
                       "<VERS vnumber=\"2\">많은 사람이 말합니다.</VERS>\n</CHAPTER>\n<CHAPTER cnumber=\"4\">\n"
                       "<VERS vnumber=\"0\">Untuk pemimpin biduan.</VERS>\n"
                       "<VERS vnumber=\"1\">내가 부를 때에 응답하소서.</VERS>\n</CHAPTER></BIBLEBOOK>\n</XMLBIBLE>\n");
    // The verse 0 texts are missing from every chapter. The book is "Psalms" whether it came from
    // the OSIS id Ps or the Zefania bnumber 19.
    const std::vector<Row> expected = {{"Psalms", 3, 1, "여호와여 나의 대적이 많습니다."},
                                       {"Psalms", 3, 2, "많은 사람이 말합니다."},
                                       {"Psalms", 4, 1, "내가 부를 때에 응답하소서."}};
    // The three sources are an OSIS file path, a module name and a Zefania file path, all writing
    // the same table. Expecting exactly three rows after each run shows that a later run replaces
    // the table rather than adding to it.
    for (const QString& source :
         {QString::fromStdString(osis), QStringLiteral("PsalmTitles"), QString::fromStdString(zefania)}) {
        SCOPED_TRACE(source.toStdString());
        const ImportResult result
            = import({QStringLiteral("--book-names"), QStringLiteral("en"), db(), QStringLiteral("bible"), source});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(rows("bible"), expected);
        // The count 2 is Ps.3.0 plus Ps.4.0. The note names the source as it was given, either a
        // path or a module name.
        EXPECT_TRUE(result.err.contains(
            QStringLiteral("note: %1: 2 verse 0 text(s) left out (a chapter's title before its first verse)").arg(source)))
            << result.err.toStdString();
    }
}

QByteArray zefaniaWith(const char* book)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLBIBLE biblename=\"Inputs\">\n"
                      "<BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"1\"><VERS vnumber=\"1\">태초에.</VERS></CHAPTER>"
                      "</BIBLEBOOK>\n")
           + book + "\n</XMLBIBLE>\n";
}

// A book past 66 is known by the name the file gives it, as USFM's TOB is; any other is refused
// unless every book is asked for, and then its name is said.
TEST_F(ImportInputs, ZefaniaBooksPast66AreKnownByNameOrRefused)
{
    const struct {
        const char* name;
        const char* book;
        const char* refusal;  // without --all-books; nullptr: accepted, the book left out
        const char* allBooks; // the last row's book with --all-books
        // This text is expected on stderr of the --all-books run. nullptr means stderr is not
        // checked.
        const char* allBooksNote;
    } cases[] = {
        {"named as a known book",
         "<BIBLEBOOK bnumber=\"69\" bname=\"Tobit\"><CHAPTER cnumber=\"1\"><VERS vnumber=\"1\">"
         "Tobit berkata.</VERS></CHAPTER></BIBLEBOOK>",
         nullptr, "Tobit", nullptr},
        {"a number only",
         "<BIBLEBOOK bnumber=\"99\"><CHAPTER cnumber=\"1\"><VERS vnumber=\"1\">Kitab lain.</VERS>"
         "</CHAPTER></BIBLEBOOK>",
         "inputs.xml:4:\\d+: Book99 is not a book this program knows; --all-books writes it as \"Book 99\"", "Book 99",
         "Book99, not a book this program knows, is written as \"Book 99\""},
        {"a name nobody knows",
         "<BIBLEBOOK bnumber=\"99\" bname=\"Kitab Hikmat Lain\"><CHAPTER cnumber=\"1\">"
         "<VERS vnumber=\"1\">Kitab lain.</VERS></CHAPTER></BIBLEBOOK>",
         "inputs.xml:4:\\d+: Book99 is not a book this program knows; --all-books writes it as \"Kitab Hikmat Lain\"",
         "Kitab Hikmat Lain", "is written as \"Kitab Hikmat Lain\""},
    };
    // The same file and database serve every case. Each case rewrites the file before it imports.
    const std::string file = dir_.file("inputs.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file, zefaniaWith(c.book));
        ImportResult result = import({QStringLiteral("--book-names"), QStringLiteral("en"), db(), QStringLiteral("bible"),
                                      QString::fromStdString(file)});
        if (c.refusal) {
            EXPECT_EQ(result.exitCode, 1);
            // The messages are regular expressions because the column after the line number is
            // matched only as \d+.
            EXPECT_TRUE(result.err.contains(QRegularExpression(QString::fromUtf8(c.refusal)))) << result.err.toStdString();
        } else {
            ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
            EXPECT_EQ(rows("bible"), (std::vector<Row>{{"Genesis", 1, 1, "태초에."}}));
        }
        // The second run reads the same file with --all-books, so the extra book must be written
        // too.
        result = import({QStringLiteral("--all-books"), QStringLiteral("--book-names"), QStringLiteral("en"), db(),
                         QStringLiteral("bible"), QString::fromStdString(file)});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const std::vector<Row> written = rows("bible");
        // Two rows means Genesis 1:1 and the extra book's one verse. back() is the extra book
        // because it comes last in the file.
        ASSERT_EQ(written.size(), 2u);
        EXPECT_EQ(std::get<0>(written.back()), c.allBooks);
        if (c.allBooksNote) {
            EXPECT_TRUE(result.err.contains(QLatin1String(c.allBooksNote))) << result.err.toStdString();
        }
    }
}

TEST_F(ImportInputs, AFileThatIsNoXmlIsNamedSo)
{
    const struct {
        const char* name;
        // A QByteArray, not a const char*, so the binary case keeps its leading NUL. The length 4
        // is given for that reason.
        QByteArray bytes;
    } files[] = {
        {"one byte", "x"},
        {"empty", ""},
        {"plain text", "태초에 하나님이 천지를 창조하시니라\n"},
        {"binary", QByteArray("\x00\x01\x02\xFF", 4)},
    };
    const std::string file = dir_.file("bible.xml");
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        writeFile(file, f.bytes);
        // No --book-names is given, because these files are refused before any book is named.
        const ImportResult result = import({db(), QStringLiteral("bible"), QString::fromStdString(file)});
        EXPECT_EQ(result.exitCode, 1);
        // startsWith: the refusal is the first thing on stderr, after the program name, and it
        // names the path as given.
        EXPECT_TRUE(result.err.startsWith(
            QStringLiteral("pustakora-import: %1 is not an OSIS or Zefania XML file").arg(QString::fromStdString(file))))
            << result.err.toStdString();
        // No parser wording such as "Premature" follows it, for the empty file or any other.
        EXPECT_FALSE(result.err.contains(QLatin1String("Premature"))) << result.err.toStdString();
    }
}

// SQLite takes the path as UTF-8: the rows go into the file the message names, in a folder whose
// name is in no single code page.
TEST_F(ImportInputs, AScriptureFileUnderANonAsciiPath)
{
    // The folder name mixes a Latin letter with a diacritic, a space and CJK characters, and the
    // database name below adds another non-ASCII letter.
    const QString folder = QString::fromStdString(dir_.path()) + QStringLiteral("/ü 日本");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString database = folder + QStringLiteral("/Müller.db");
    const std::string zefania = dir_.file("inputs.xml");
    writeFile(zefania, zefaniaWith(""));
    // No --book-names is given. The Genesis row comes out as "Kejadian", as the last check
    // expects.
    const ImportResult result = import({database, QStringLiteral("bible"), QString::fromStdString(zefania)});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // stdout names the database path exactly, after " to " and before ": ".
    EXPECT_TRUE(result.out.contains(QStringLiteral(" to %1: ").arg(database))) << result.out.toStdString();
    // Exactly one file sits in the folder, and its name is Müller.db. No file was made under a
    // wrongly encoded name beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Müller.db")});
    EXPECT_EQ(readRows(database.toStdString(), "bible"), (std::vector<Row>{{"Kejadian", 1, 1, "태초에."}}));
}

} // namespace
