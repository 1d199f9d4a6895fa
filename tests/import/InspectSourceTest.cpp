// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// pustakora-import --inspect: what a source is, as an import would read it, with nothing written
// anywhere; and the facts behind it, as an import window would ask for them.

#include "ImportRunner.h"

#include "support/TempDir.h"

#include "import/ImportError.h"
#include "import/sources/SourceFacts.h"

#include <gtest/gtest.h>

#include <QDir>

#include <sqlite3.h>

#include <string>

namespace {

// A MyBible module in Indonesian, whose book names SWORD has: Genesis 1:1-2 and 2:1, John 3:16
// and Tobit 1:1, which is outside the 66. It names Genesis itself.
void makeIndonesianModule(const std::string& path)
{
    // Only book 10 has a row in books, so the names of books 500 and 170 come from elsewhere. Book
    // 10 has three verses over two chapters. The first verse carries an <S> tag that the expected
    // text lacks, so the tests show it is stripped.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* sql = "CREATE TABLE info (name TEXT, value TEXT);"
                      "INSERT INTO info VALUES ('description', 'Modul uji'), ('language', 'id');"
                      "CREATE TABLE books (book_number NUMERIC, short_name TEXT, long_name TEXT);"
                      "INSERT INTO books VALUES (10, 'Kej', 'Kitab Kejadian');"
                      "CREATE TABLE verses (book_number INTEGER, chapter INTEGER, verse INTEGER, text TEXT);"
                      "INSERT INTO verses VALUES (10, 1, 1, 'Pada mulanya<S>7225</S> Allah menjadikan langit.'),"
                      "(10, 1, 2, 'Bumi belum berbentuk.'), (10, 2, 1, 'Demikianlah diselesaikan.'),"
                      "(500, 3, 16, 'Karena begitu besar kasih-Nya.'), (170, 1, 1, 'Kitab Tobit.');";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// SetUp creates sources/usx holding one USX book of John, and the MyBible module at
// sources/indonesia.SQLite3.
class Inspect : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(QString::fromStdString(dir_.file("sources/usx")));
        makeIndonesianModule(module_);
        writeFile(dir_.file("sources/usx/043-JHN.usx"),
                  "<usx version=\"3.0\"><book code=\"JHN\" style=\"id\"/><chapter number=\"1\" style=\"c\" "
                  "sid=\"JHN 1\"/><para style=\"p\"><verse number=\"1\" style=\"v\" sid=\"JHN 1:1\"/>太初有道。<verse "
                  "eid=\"JHN 1:1\"/></para><chapter eid=\"JHN 1\"/></usx>");
    }
    // Lists the top folder and the sources folder, with hidden entries and, there, . and .. too.
    // Any file a run adds beside the module or at the top changes the result.
    std::string listing() const
    {
        return QDir(QString::fromStdString(dir_.path()))
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                   .join(u' ')
                   .toStdString()
               + " | "
               + QDir(QString::fromStdString(dir_.file("sources")))
                     .entryList(QDir::AllEntries | QDir::Hidden)
                     .join(u' ')
                     .toStdString();
    }

    TempDir dir_;
    // dir_ is declared above, so it is constructed before this initializer uses it.
    const std::string module_ = dir_.file("sources/indonesia.SQLite3");
};

TEST_F(Inspect, SaysWhatASourceIsAndWritesNothing)
{
    const struct {
        const char* name;
        QStringList arguments;
        // Each entry is compared with whole lines of the output split at newlines.
        std::vector<const char*> lines; // each a whole line of the output
    } cases[] = {
        {"a module in its own language",
         {QStringLiteral("--inspect"), QString::fromStdString(module_)},
         {"Format:      MyBible module", "Language:    id", "Books:       2", "Chapters:    3", "Verses:      4",
          "First verse: Kitab Kejadian 1:1  Pada mulanya Allah menjadikan langit.", "Book names:  the source's own",
          "  Gen   Kitab Kejadian  (2 chapters, 3 verses)", "  John  Yohanes  (1 chapter, 1 verse)",
          "Warning: 1 book(s) outside the 66 are left out (--all-books takes them)"}},
        {"for a table whose language SWORD has no names in",
         {QStringLiteral("--inspect"), QStringLiteral("bible_hindi"), QString::fromStdString(module_)},
         {"First verse: Kejadian 1:1  Pada mulanya Allah menjadikan langit.",
          "Warning: bible_hindi: SWORD has no book names in the table's language (hi); the source's language (id) "
          "names the books (see --book-names)"}},
        {"with the options of an import",
         {QStringLiteral("--book-names"), QStringLiteral("en"), QStringLiteral("--all-books"), QStringLiteral("--inspect"),
          QString::fromStdString(module_)},
         {"Books:       3", "Verses:      5", "Book names:  en", "  Book170  Book170  (1 chapter, 1 verse)",
          "  John     John  (1 chapter, 1 verse)"}},
        {"a folder of USX books, which declares no language",
         {QStringLiteral("--inspect"), QString::fromStdString(dir_.file("sources/usx"))},
         {"Format:      USX (a folder of books)", "Language:    (not given)", "Books:       1",
          "First verse: John 1:1  太初有道。", "Book names:  English"}},
    };
    // The listing is taken once, before all cases, so each run must leave it exactly as it was.
    const std::string before = listing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult result = runImport(c.arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QStringList lines = result.out.split(QLatin1Char('\n'));
        for (const char* line : c.lines)
            EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\nin:\n" << result.out.toStdString();
        EXPECT_EQ(listing(), before);
    }
}

TEST_F(Inspect, ABadSourceOrTableIsRefusedAsAnImportRefusesIt)
{
    // 2,048 bytes of 0x7F carry no SQLite header, so the .SQLite3 name alone does not make the
    // file readable.
    writeFile(dir_.file("sources/locked.SQLite3"), QByteArray(2048, '\x7F'));
    ImportResult result
        = runImport({QStringLiteral("--inspect"), QString::fromStdString(dir_.file("sources/locked.SQLite3"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("is not an SQLite database, as a MyBible module is")))
        << result.err.toStdString();

    result = runImport({QStringLiteral("--inspect"), QStringLiteral("no_such_edition"), QString::fromStdString(module_)});
    // Exit code 1 marks a source that cannot be read, and 2 marks a bad command line, such as an
    // unknown table or a missing SOURCE.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(QStringLiteral("no_such_edition is not one of the 26 edition tables")))
        << result.err.toStdString();

    result = runImport({QStringLiteral("--inspect")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(QStringLiteral("--inspect expects [TABLE] SOURCE, got 0 name(s)")))
        << result.err.toStdString();
}

TEST_F(Inspect, TheFactsAreThereWithoutTheCommandLine)
{
    import::SourceReader reader([](const QString&, const QString&){});
    import::TableRequest request;
    request.source = QString::fromStdString(module_);
    request.bookNames = QStringLiteral("en");
    // With bookNames "en", Genesis is named in English, although the module names it Kitab
    // Kejadian. The counts match the first inspect case: 2 books, 3 chapters, 4 verses, with Tobit
    // left out.
    const import::SourceFacts facts = import::inspectSource(reader, request);
    EXPECT_EQ(facts.format, QStringLiteral("MyBible module"));
    EXPECT_EQ(facts.language, QStringLiteral("id"));
    ASSERT_EQ(facts.books.size(), 2u);
    EXPECT_EQ(facts.books[0].name, QStringLiteral("Genesis"));
    EXPECT_EQ(facts.books[0].chapters, 2);
    EXPECT_EQ(facts.books[0].verses, 3);
    EXPECT_EQ(facts.books[1].osisId, QStringLiteral("John"));
    EXPECT_EQ(facts.chapters, 3);
    EXPECT_EQ(facts.verses, 4);
    EXPECT_EQ(facts.booksLeftOut, 1);
    EXPECT_EQ(facts.firstReference, QStringLiteral("Genesis 1:1"));
    EXPECT_EQ(facts.firstText, QStringLiteral("Pada mulanya Allah menjadikan langit."));

    // Nothing creates this path, so inspectSource must throw ImportError rather than return facts.
    request.source = QString::fromStdString(dir_.file("sources/nothing-here"));
    EXPECT_THROW(import::inspectSource(reader, request), import::ImportError);
}

TEST(InspectHelp, HelpSaysTheNewFormsOfSource)
{
    const ImportResult result = runImport({QStringLiteral("--help")});
    ASSERT_EQ(result.exitCode, 0);
    // Each part is matched as a substring of stdout, so its order in the help text does not
    // matter.
    for (const char* part : {"pustakora-import [OPTIONS] --inspect [TABLE] SOURCE", "--inspect [TABLE] SOURCE", "USX",
                             "e-Sword", "MySword", "MyBible", ".bblx", ".bbl.mybible", ".SQLite3"})
        EXPECT_TRUE(result.out.contains(QLatin1String(part))) << part;
}

} // namespace
