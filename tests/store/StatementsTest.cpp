// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "StoreFixture.h"

#include "store/EditionSchema.h"

#include "support/TempDir.h"
#include "support/QueryText.h"

#include <gtest/gtest.h>

using namespace store;

namespace {

// Two books of three chapters; chapter 10 and verse 10 exist to tell numbers from text. The
// importer's schema, and one whose numbers are text, as a file from elsewhere may have them.
const std::string kSchemaInteger = createEditionTableSql("bible") + ";";
// Under TEXT affinity SQLite stores each inserted number as text, so a verse stored as 10 compares
// as the string '10' here rather than as a number.
const char* const kSchemaText = "CREATE TABLE bible (Book TEXT, Chapter TEXT, Versecount TEXT, verse TEXT);";
// The expected key lists below follow this insertion order. The Église verse carries literal
// double quotes for the search test, and the 'Genesis ' and '' books test trailing-space and
// empty-name matching.
const char* const kRows = "INSERT INTO bible VALUES ('Kejadian', 1, 1, 'Pada mulanya Allah');"
                          "INSERT INTO bible VALUES ('Kejadian', 1, 2, 'Bumi belum berbentuk');"
                          "INSERT INTO bible VALUES ('Kejadian', 1, 10, 'Allah menamai');"
                          "INSERT INTO bible VALUES ('Kejadian', 10, 1, 'Keturunan Nuh');"
                          "INSERT INTO bible VALUES ('Keluaran', 1, 1, 'Inilah nama');"
                          "INSERT INTO bible VALUES ('Keluaran', 1, 3, 'Ruben, Simeon');"
                          "INSERT INTO bible VALUES ('\xc3\x89glise', 1, 1, 'kata \"Terang\" itu');" // Église
                          "INSERT INTO bible VALUES ('Genesis ', 1, 1, 'trailing space book');"
                          "INSERT INTO bible VALUES ('', 1, 1, 'empty book');";

// One row of the case table: name is both the printed name and the test-name suffix, the four
// strings become the request's book, chapter, first and last verse, and expected is the key list
// in row order.
struct LookupCase {
    const char* name;
    BookMatch match;
    QString book, chapter, first, last;
    QStringList expected;
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.name;
}

class LookupTest : public testing::TestWithParam<LookupCase> {
protected:
    // Builds a fresh file for every call, so no case sees another's data. Keys are read before
    // returning because query, connection and dir are destroyed in that order at the closing
    // brace.
    static QStringList run(const std::string& schema, BookMatch match, const PassageRequest& request)
    {
        TempDir dir;
        execScript(dir.file("db"), schema + kRows);
        Connection connection(dir.file("db"), LockingMode::Exclusive);
        Query query(connection);
        query.setStatement(passageLookupStatement(QStringLiteral("bible"), match, request));
        query.open();
        return readKeys(query);
    }
};

TEST_P(LookupTest, FindsWhatTheEngineReadOfTheInputsFinds)
{
    const LookupCase& c = GetParam();
    // The leading empty member is the request's search text, which a passage lookup does not use.
    EXPECT_EQ(run(kSchemaInteger, c.match, {{}, c.book, c.chapter, c.first, c.last}), c.expected);
}

// Short aliases keep the case table below to one line per simple case.
const auto E = BookMatch::Exact;
const auto C = BookMatch::Contains;

// Worked cases: "KEJADIAN" finds Kejadian because LIKE folds only A to Z, so "église" misses
// "Église". "BOOK" finds every row because the typed name is read as the Book column, so each row
// compares with itself. Verse bounds "Chapter" to "versecount" likewise keep every verse whose
// number is at least its chapter: 1, 2 and 10 in chapter 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookupTest,
    testing::Values(
        LookupCase{"exact", E, "Kejadian", "1", "1", "5", {"Kejadian-1:1", "Kejadian-1:2"}},
        LookupCase{"foldsAtoZ", E, "KEJADIAN", "1", "1", "1", {"Kejadian-1:1"}},
        LookupCase{"accentedCapitalIsItself", E, QString::fromUtf8("\xc3\xa9glise"), "1", "1", "1", {}},
        LookupCase{"exactIsWhole", E, "Keja", "1", "1", "5", {}},
        LookupCase{"containsIsPart", C, "eja", "1", "1", "5", {"Kejadian-1:1", "Kejadian-1:2"}},
        LookupCase{"containsEmptyIsEveryBook",
                   C,
                   "",
                   "1",
                   "1",
                   "1",
                   {"Kejadian-1:1", "Keluaran-1:1", QString::fromUtf8("\xc3\x89glise-1:1"), "Genesis -1:1", "-1:1"}},
        LookupCase{"exactEmptyIsEmptyName", E, "", "1", "1", "1", {"-1:1"}},
        LookupCase{"bookWildcard", E, "Kej%", "1", "1", "1", {"Kejadian-1:1"}},
        LookupCase{"underscore", E, "Kelua_an", "1", "3", "3", {"Keluaran-1:3"}},
        LookupCase{"chapterIsText", E, "Kejadian", "1", "1", "1", {"Kejadian-1:1"}},
        LookupCase{"chapterWildcard", E, "Kejadian", "1%", "1", "1", {"Kejadian-1:1", "Kejadian-10:1"}},
        LookupCase{"bookColumnName",
                   E,
                   "BOOK",
                   "1",
                   "1",
                   "1",
                   {"Kejadian-1:1", "Keluaran-1:1", QString::fromUtf8("\xc3\x89glise-1:1"), "Genesis -1:1", "-1:1"}},
        LookupCase{"trailingSpace", E, "Genesis ", "1", "1", "1", {"Genesis -1:1"}},
        LookupCase{"noTrailingSpace", E, "Genesis", "1", "1", "1", {}},
        LookupCase{"reversedRange", E, "Kejadian", "1", "5", "1", {}},
        LookupCase{"numericRange", E, "Kejadian", "1", "2", "10", {"Kejadian-1:2", "Kejadian-1:10"}},
        LookupCase{"chapterColumnAsVerse",
                   E,
                   "Kejadian",
                   "1",
                   "Chapter",
                   "versecount",
                   {"Kejadian-1:1", "Kejadian-1:2", "Kejadian-1:10"}}),
    [](const auto& param) { return std::string(param.param.name); });

// With integer affinity, 10 lies outside 1..5. With text affinity, '10' sorts between '1' and '5',
// so the same request finds one more verse.
TEST_F(LookupTest, VerseRangeComparesAsTextUnderTextAffinity)
{
    const PassageRequest request{{},
                                 QStringLiteral("Kejadian"),
                                 QStringLiteral("1"),
                                 QStringLiteral("1"),
                                 QStringLiteral("5")};
    EXPECT_EQ(run(kSchemaInteger, E, request), QStringList({"Kejadian-1:1", "Kejadian-1:2"}));
    EXPECT_EQ(run(kSchemaText, E, request), QStringList({"Kejadian-1:1", "Kejadian-1:2", "Kejadian-1:10"}));
}

// Opens its own connection for each call and returns the keys of every verse whose text holds the
// typed text, so the file must not be held by another connection at the time.
QStringList search(const std::string& path, const QString& text)
{
    Connection connection(path, LockingMode::Exclusive);
    Query query(connection);
    PassageRequest request;
    request.searchText = text;
    query.setStatement(verseSearchStatement(QStringLiteral("bible"), request));
    query.open();
    return readKeys(query);
}

TEST(VerseSearch, MatchesPartsWithWildcardsAndAtoZFolding)
{
    TempDir dir;
    execScript(dir.file("db"), kSchemaInteger + kRows);
    EXPECT_EQ(search(dir.file("db"), "ALLAH"), QStringList({"Kejadian-1:1", "Kejadian-1:10"}));
    // Empty text gives a pattern that matches all 9 rows. "_" needs at least one character, and
    // every stored verse has one, so it also finds 9.
    EXPECT_EQ(search(dir.file("db"), "").size(), 9);
    EXPECT_EQ(search(dir.file("db"), "_").size(), 9);
    EXPECT_EQ(search(dir.file("db"), "Nuh"), QStringList{"Kejadian-10:1"});
    EXPECT_EQ(search(dir.file("db"), "verse"), QStringList{}); // never a column
    // A double quote is an ordinary character.
    EXPECT_EQ(search(dir.file("db"), "\"Terang\""), QStringList{QString::fromUtf8("\xc3\x89glise-1:1")});
}

TEST(VerseSearch, StatementsReadAsTheUserTypedThem)
{
    PassageRequest request{QStringLiteral("kasih"), QStringLiteral("Kejadian"), QStringLiteral("1"), QStringLiteral("1"),
                           QStringLiteral("5")};
    // displayText shows the typed values wrapped in double quotes, while Contains puts % around
    // the book name.
    EXPECT_EQ(support::displayText(passageLookupStatement(QStringLiteral("bible"), E, request)),
              "SELECT * FROM bible WHERE Book LIKE \"Kejadian\"\nAND Chapter LIKE \"1\"\n"
              "AND Versecount BETWEEN \"1\"\nAND \"5\"");
    EXPECT_EQ(support::displayText(passageLookupStatement(QStringLiteral("bible_haiti"), C, request)).section('\n', 0, 0),
              "SELECT * FROM bible_haiti WHERE Book LIKE \"%Kejadian%\"");
    EXPECT_EQ(support::displayText(verseSearchStatement(QStringLiteral("bible"), request)),
              "SELECT * FROM bible WHERE verse LIKE \"%kasih%\"");
}

// Passes each attempt as every field of a lookup and as search text, and expects no rows and an
// unchanged file.
TEST(Injection, TypedTextNeverChangesTheStatement)
{
    TempDir dir;
    const std::string path = dir.file("db");
    execScript(path, kSchemaInteger + kRows);
    const std::string before = fileBytes(path);
    const QStringList attempts
        = {"\" OR 1=1 --", "x\"; DROP TABLE bible; --", "Kejadian\" OR \"1\"=\"1", "'); DELETE FROM bible; --"};
    for (const QString& text : attempts) {
        {
            Connection connection(path, LockingMode::Exclusive);
            Query query(connection);
            query.setStatement(passageLookupStatement(QStringLiteral("bible"), E, {text, text, text, text, text}));
            query.open();
            EXPECT_EQ(readKeys(query), QStringList{}) << text.toStdString();
        }
        EXPECT_EQ(search(path, text), QStringList{}) << text.toStdString();
    }
    // If the quote ended the pattern, the union would add a row. The test expects none, because no
    // verse contains the text literally.
    EXPECT_EQ(search(path, "%\" UNION SELECT 1,2,3,4 --"), QStringList{});
    // Byte-for-byte equality shows that none of the statements wrote to the file.
    EXPECT_EQ(fileBytes(path), before);
}

} // namespace
