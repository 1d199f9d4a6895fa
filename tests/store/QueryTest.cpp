// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "StoreFixture.h"

#include "store/EditionSchema.h"

#include "support/TempDir.h"
#include "support/QueryText.h"

#include "store/StoreError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace store;
using namespace Qt::StringLiterals;

namespace {

// A `bible` table of n rows, all in book A, chapter 1, verses 1..n.
std::string tableOfRows(int n)
{
    return createEditionTableSql("bible") + ";WITH RECURSIVE k(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM k WHERE v < "
           + std::to_string(n)
           + ")"
             "INSERT INTO bible SELECT 'A', 1, v, 'text ' || v FROM k WHERE "
           + std::to_string(n) + " > 0;";
}

// A file the script makes, with a query of the reading window's whole-edition search over its
// `bible` table.
struct SearchedFile {
    explicit SearchedFile(const std::string& script)
        : connection(madeBy(dir, script), LockingMode::Exclusive), query(connection)
    {
        query.setStatement(verseSearchStatement(QStringLiteral("bible"), PassageRequest{}));
    }

    static std::string madeBy(const TempDir& dir, const std::string& script)
    {
        const std::string path = dir.file("db");
        execScript(path, script);
        return path;
    }

    TempDir dir;
    Connection connection;
    Query query;
};

struct RowsetCase {
    int rows;
    std::vector<int> countsSeen; // record count at row 1, 51, 101, ... and at the end
};

void PrintTo(const RowsetCase& c, std::ostream* os)
{
    *os << c.rows << " rows";
}

class RowsetTest : public testing::TestWithParam<RowsetCase> {};

TEST_P(RowsetTest, RecordCountGrowsByRowsetsOf50)
{
    const RowsetCase& c = GetParam();
    SearchedFile file(tableOfRows(c.rows));
    Query& query = file.query;
    query.open();

    std::vector<int> seen;
    int read = 0;
    while (!query.eof()) {
        if (read % 50 == 0)
            seen.push_back(query.recordCount());
        EXPECT_EQ(support::fieldByName(query, editionColumn::verseNumber).toInt(), read + 1);
        ++read;
        query.next();
    }
    seen.push_back(query.recordCount());
    EXPECT_EQ(read, c.rows);
    EXPECT_EQ(seen, c.countsSeen);
    query.next(); // past the end stays at the end
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.recordCount(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Counts, RowsetTest,
                         testing::Values(RowsetCase{0, {0}}, RowsetCase{37, {37, 37}}, RowsetCase{50, {50, 50}},
                                         RowsetCase{120, {50, 100, 120, 120}}));

TEST(QueryValues, AreTextWithNullEmptyAndNamesIgnoringCase)
{
    SearchedFile file("CREATE TABLE bible (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse BLOB, extra REAL);"
                      "INSERT INTO bible VALUES (NULL, NULL, 7, 'plain', 2.5);"
                      "INSERT INTO bible VALUES ('Kejadian', 12, 3, "
                      "'\xe0\xa4\x89\xe0\xa4\xa4\xe0\xa5\x8d \xe5\x88\x9b\xe4\xb8\x96 \xd8\xaa\xd9\x83 "
                      "\xd7\x91\xd6\xbc\xd6\xb0\xd7\xa8', 4.0);");
    Query& query = file.query;
    query.open();
    EXPECT_EQ(support::fieldByName(query, u"Book"), QString());
    EXPECT_EQ(support::fieldByName(query, u"CHAPTER"), QString());
    EXPECT_EQ(support::fieldByName(query, u"versecount"), QStringLiteral("7"));
    EXPECT_EQ(support::fieldByName(query, u"extra"), QStringLiteral("2.5"));
    query.next();
    EXPECT_EQ(support::fieldByName(query, u"Book"), QStringLiteral("Kejadian"));
    EXPECT_EQ(support::fieldByName(query, u"Chapter"), QStringLiteral("12"));
    EXPECT_EQ(support::fieldByName(query, u"extra"), QStringLiteral("4"));
    // Devanagari, Chinese, Arabic and Hebrew (marks in stored, non-canonical order) arrive unchanged.
    const char16_t expected[] = u"\u0909\u0924\u094D \u521B\u4E16 \u062A\u0643 \u05D1\u05BC\u05B0\u05E8";
    EXPECT_EQ(support::fieldByName(query, u"verse"), QString::fromUtf16(expected));
}

TEST(QueryValues, MissingReadColumnFailsAtTheFirstRowRead)
{
    TempDir dir;
    execScript(dir.file("db"), "CREATE TABLE bible (Book TEXT, Chapter INTEGER, Versecount INTEGER, teks TEXT);"
                               "INSERT INTO bible VALUES ('A', 1, 1, 'x');");
    Connection connection(dir.file("db"), LockingMode::Exclusive);
    Query query(connection);
    query.setStatement(
        passageLookupStatement(QStringLiteral("bible"), BookMatch::Exact,
                               {{}, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("5")}));
    query.open(); // the statement itself runs
    EXPECT_EQ(support::fieldByName(query, u"Book"), QStringLiteral("A"));
    EXPECT_EQ(errorOf([&] { support::fieldByName(query, u"verse"); }), "FDQuery1: Field 'verse' not found");
}

} // namespace

namespace {

// The line of every row as the row-by-row path writes it: open(), next() and appendFieldTo.
QString linesRowByRow(Query& query, const std::vector<Query::LineField>& fields)
{
    QString out;
    query.open();
    while (!query.eof()) {
        for (const auto& field : fields) {
            query.appendFieldTo(field.column, out);
            out += field.after;
        }
        query.next();
    }
    query.close();
    return out;
}

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// A `bible` table whose verses, in chapter 1 of the book and numbered from 1, are the bytes
// given, stored as they are (not necessarily UTF-8).
std::string tableOfStoredVerses(const std::string& book, const std::vector<std::string>& verses)
{
    std::string script = "CREATE TABLE bible (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT);";
    for (std::size_t v = 0; v < verses.size(); ++v)
        script += "INSERT INTO bible VALUES ('" + book + "', 1, " + std::to_string(v + 1) + ", CAST(X'" + hex(verses[v])
                  + "' AS TEXT));";
    return script;
}

QString decodedAsStored(const std::string& bytes)
{
    const auto ascii = std::find_if(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; }) - bytes.begin();
    return QString::fromLatin1(bytes.data(), ascii)
           + QString::fromUtf8(bytes.data() + ascii, qsizetype(bytes.size()) - ascii);
}

const std::vector<Query::LineField> resultLine
    = {{u"Book", u"-"}, {u"chapter", u":"}, {u"Versecount", u"--"}, {u"VERSE", u"\r\n"}};

} // namespace

// The fast path writes, byte for byte, what the row-by-row path writes and what QString::fromUtf8
// makes of the stored bytes: every script, every length around the 8-byte steps of its ASCII
// scan, and bytes that are not UTF-8 at all.
TEST(QueryLines, AreTheRowByRowTextForEveryScriptAndEveryByte)
{
    const std::string ascii40 = "In the beginning God created the heaven.";
    const struct {
        const char* name;
        std::string verse;
    } cases[] = {
        {"empty", ""},
        {"ascii", ascii40},
        {"devanagari",
         "\xe0\xa4\x86\xe0\xa4\xa6\xe0\xa4\xbf \xe0\xa4\xae\xe0\xa5\x87\xe0\xa4\x82 "
         "\xe0\xa4\xaa\xe0\xa4\xb0\xe0\xa4\xae\xe0\xa5\x87\xe0\xa4\xb6\xe0\xa5\x8d\xe0\xa4\xb5\xe0\xa4\xb0 \xe0\xa5\xa4"},
        {"chinese",
         "\xe8\xb5\xb7\xe5\x88\x9d\xef\xbc\x8c\xe7\xa5\x9e\xe5\x88\x9b\xe9\x80\xa0\xe5\xa4\xa9\xe5\x9c\xb0\xe3\x80\x82"},
        {"arabic", "\xd9\x81\xd9\x8a \xd8\xa7\xd9\x84\xd8\xa8\xd8\xaf\xd8\xa1 \xd8\xae\xd9\x84\xd9\x82 "
                   "\xd8\xa7\xd9\x84\xd9\x84\xd9\x87"},
        {"hebrew", "\xd7\x91\xd6\xbc\xd6\xb0\xd7\xa8\xd6\xb5\xd7\x90\xd7\xa9\xd7\x81\xd6\xb4\xd7\x99\xd7\xaa "
                   "\xd7\x91\xd6\xbc\xd6\xb8\xd7\xa8\xd6\xb8\xd7\x90 \xd7\x83"},
        {"tibetan", "\xe0\xbd\xa0\xe0\xbd\x82\xe0\xbd\xbc\xe0\xbc\x8b\xe0\xbd\x98\xe0\xbc\x8b\xe0\xbd\x91\xe0\xbd\x80\xe0"
                    "\xbd\xbc\xe0\xbd\x93\xe0\xbc\x8b\xe0\xbd\x98\xe0\xbd\x86\xe0\xbd\xbc\xe0\xbd\x82\xe0\xbc\x8d"},
        {"curly quotes after 8 ASCII",
         "He said, \xe2\x80\x9cLet there be light,\xe2\x80\x9d and \xe2\x80\x98so\xe2\x80\x99."},
        {"curly quote after 7 ASCII", "He said\xe2\x80\x9cx\xe2\x80\x9d"},
        {"curly quote after 16 ASCII", "0123456789abcdef\xe2\x80\x9c"},
        {"curly quote after 15 ASCII", "0123456789abcde\xe2\x80\x9c"},
        {"curly quote after 17 ASCII", "0123456789abcdefg\xe2\x80\x9d"},
        {"curly quote after 32 ASCII", "0123456789abcdef0123456789abcdef\xe2\x80\x98" + ascii40},
        {"surrogate pairs", "\xf0\xa0\x80\x80\xf0\x9f\x93\x96 \xf0\x9d\x94\xb8 end"},
        {"lone CR and LF inside", "line\rone\ntwo\r\nthree"},
        {"byte order mark first", "\xef\xbb\xbfwith mark"},
        {"byte order mark after ASCII", "abc\xef\xbb\xbf"
                                        "def"},
        {"byte order mark after 8 ASCII", "abcdefgh\xef\xbb\xbfij"},
        {"stray continuation byte", "ab\x80"
                                    "cd"},
        {"truncated sequence at the end", "abcdefgh\xe2\x80"},
        {"truncated four-byte sequence", "\xf0\x9f\x93"},
        {"overlong slash", "a\xc0\xaf"
                           "b"},
        {"encoded surrogate", "a\xed\xa0\x80"
                              "b"},
        {"bytes never in UTF-8", "\xff\xfe\xfd" + ascii40},
        {"NUL inside", std::string("ab\0cd", 5)},
        {"separators and frame characters", "a\xe2\x80\xa8"
                                            "b\xe2\x80\xa9"
                                            "c\xef\xb7\x90\xef\xb7\x91"},
    };
    std::vector<std::string> verses;
    for (const auto& c : cases)
        verses.push_back(c.verse);
    SearchedFile file(tableOfStoredVerses("Kejadian", verses));
    Query& query = file.query;

    const QString expected = linesRowByRow(query, resultLine);
    QString lines = QStringLiteral("heading\r\n");
    query.appendLines(resultLine, lines, [](int) {});
    query.close();
    ASSERT_TRUE(lines.startsWith(u"heading\r\n"));
    EXPECT_EQ(lines.mid(9), expected);

    // Each verse as Qt decodes its bytes, found in its own line: its ASCII start as it is, then
    // QString::fromUtf8 of the rest, which leaves out a byte order mark that starts it.
    qsizetype at = 9;
    int row = 0;
    for (const auto& c : cases) {
        const QString line = u"Kejadian-1:"_s + QString::number(++row) + u"--"_s + decodedAsStored(c.verse) + u"\r\n"_s;
        EXPECT_EQ(QStringView(lines).mid(at, line.size()), line) << c.name;
        at += line.size();
    }
    EXPECT_EQ(at, lines.size());
}

// Random verses made of the editions' scripts, four-byte characters, marks, noncharacters and
// bytes that are not UTF-8, in every order: the fast path gives what Qt's decoder gives.
TEST(QueryLines, RandomTextInEveryScriptIsWhatQtDecodes)
{
    const std::string tokens[] = {
        // ASCII, short and long
        "Pada awal ",
        "a",
        " ",
        "0123456789abcdefghij",
        // two bytes: Arabic, Hebrew, the ends of the range
        "\xd8\xa7\xd9\x84\xd9\x84\xd9\x87",
        "\xd7\x91\xd6\xbc",
        "\xc2\x80",
        "\xdf\xbf",
        // three bytes: Devanagari, Chinese, Tibetan, a curly quote, the ends of the ranges
        "\xe0\xa4\x86\xe0\xa4\xa6\xe0\xa4\xbf",
        "\xe8\xb5\xb7\xe5\x88\x9d",
        "\xe0\xbd\xa0",
        "\xe2\x80\x9c",
        "\xe0\xa0\x80",
        "\xed\x9f\xbf",
        "\xee\x80\x80",
        "\xef\xbf\xbd",
        // a byte order mark, noncharacters, a frame character, a line separator
        "\xef\xbb\xbf",
        "\xef\xbf\xbf",
        "\xef\xbf\xbe",
        "\xef\xb7\x90",
        "\xe2\x80\xa8",
        // four bytes
        "\xf0\x9f\x93\x96",
        "\xf0\xa0\x80\x80",
        "\xf4\x8f\xbf\xbf",
        // not UTF-8: stray continuations, overlong forms, surrogates, beyond U+10FFFF, bytes
        // never used, sequences cut short or broken
        "\x80",
        "\xbf",
        "\xc0\xaf",
        "\xc1\xbf",
        "\xe0\x80\xaf",
        "\xed\xa0\x80",
        "\xed\xbf\xbf",
        "\xf4\x90\x80\x80",
        "\xf5",
        "\xff",
        "\xe2\x80",
        "\xe2",
        "\xf0\x9f\x93",
        "\xc3",
        "\xe2\x28\xa1",
        // line ends and NUL
        std::string("\0", 1),
        "\r\n",
    };
    std::mt19937 rng(20261214);
    std::vector<std::string> verses;
    for (int v = 0; v < 600; ++v) {
        std::string verse;
        const int count = std::uniform_int_distribution<int>(0, 12)(rng);
        for (int t = 0; t < count; ++t)
            verse += tokens[std::uniform_int_distribution<std::size_t>(0, std::size(tokens) - 1)(rng)];
        verses.push_back(verse);
    }
    SearchedFile file(tableOfStoredVerses("A", verses));
    Query& query = file.query;

    QString lines;
    query.appendLines(resultLine, lines, [](int) {});
    query.close();
    qsizetype at = 0;
    for (std::size_t v = 0; v < verses.size(); ++v) {
        const QString line = u"A-1:"_s + QString::number(v + 1) + u"--"_s + decodedAsStored(verses[v]) + u"\r\n"_s;
        ASSERT_EQ(QStringView(lines).mid(at, line.size()), line) << "verse " << v + 1 << ": " << hex(verses[v]);
        at += line.size();
    }
    EXPECT_EQ(at, lines.size());
}

TEST(QueryLines, WriteEveryKindOfValueAsTheRowByRowPathDoes)
{
    SearchedFile file("CREATE TABLE bible (Book, Chapter, Versecount, verse);"
                      "INSERT INTO bible VALUES (NULL, 9223372036854775807, -9223372036854775808, 2.5);"
                      "INSERT INTO bible VALUES (X'4B656A', 4.0, 1e20, -0.000125);"
                      "INSERT INTO bible VALUES ('', 0, -1, NULL);");
    Query& query = file.query;
    QString lines;
    query.appendLines(resultLine, lines, [](int) {});
    query.close();
    // The statement keeps only rows whose verse is LIKE '%%': not the NULL one.
    EXPECT_EQ(lines, linesRowByRow(query, resultLine));
    EXPECT_EQ(lines.count(u"\r\n"_s), 2);
}

struct RowsetLinesCase {
    int rows;
    int firstRowset;
};

void PrintTo(const RowsetLinesCase& c, std::ostream* os)
{
    *os << c.rows << " rows";
}

class RowsetLinesTest : public testing::TestWithParam<RowsetLinesCase> {};

TEST_P(RowsetLinesTest, CountTheFirstRowsetAsOpenDoes)
{
    const RowsetLinesCase& c = GetParam();
    SearchedFile file(tableOfRows(c.rows));
    Query& query = file.query;
    query.open();
    const int afterOpen = query.recordCount();
    query.close();

    std::vector<int> seen;
    QString lines;
    query.appendLines(resultLine, lines, [&](int count) { seen.push_back(count); });
    EXPECT_EQ(seen, std::vector<int>{afterOpen});
    EXPECT_EQ(afterOpen, c.firstRowset);
    EXPECT_EQ(query.recordCount(), c.rows);
    EXPECT_EQ(lines.count(u"\r\n"_s), c.rows);
    EXPECT_EQ(lines, linesRowByRow(query, resultLine));
}

INSTANTIATE_TEST_SUITE_P(Counts, RowsetLinesTest,
                         testing::Values(RowsetLinesCase{0, 0}, RowsetLinesCase{49, 49}, RowsetLinesCase{50, 50},
                                         RowsetLinesCase{51, 50}, RowsetLinesCase{1000, 50}));

// A row the engine cannot produce takes the lines of its own rowset with it; what was in the
// text before and the rowsets before stay, and the count is theirs.
TEST(QueryLines, AFailingRowTakesOnlyItsOwnRowsetsLines)
{
    const struct {
        int failingRow;
        int linesKept;
        bool firstRowsetIn;
    } cases[] = {{1, 0, false}, {50, 0, false}, {51, 50, true}, {120, 100, true}};
    for (const auto& c : cases) {
        SearchedFile file(tableOfRows(150)
                          + "ALTER TABLE bible RENAME TO verses;"
                            "CREATE VIEW bible AS SELECT Book, Chapter, Versecount, CASE WHEN Versecount = "
                          + std::to_string(c.failingRow)
                          + " THEN abs(-9223372036854775807 - 1) ELSE verse END AS verse FROM verses;");
        Query& query = file.query;
        QString lines = QStringLiteral("before\r\n");
        bool firstIn = false;
        EXPECT_EQ(errorOf([&] { query.appendLines(resultLine, lines, [&](int) { firstIn = true; }); }),
                  engineMessage("integer overflow"))
            << c.failingRow;
        EXPECT_FALSE(query.active());
        EXPECT_EQ(firstIn, c.firstRowsetIn) << c.failingRow;
        EXPECT_EQ(query.recordCount(), c.linesKept) << c.failingRow;
        EXPECT_TRUE(lines.startsWith(u"before\r\n"_s));
        EXPECT_EQ(lines.count(u"\r\n"_s), c.linesKept + 1) << c.failingRow;
        if (c.linesKept > 0) {
            const QString lastKept = QString::number(c.linesKept);
            EXPECT_TRUE(lines.endsWith(u"A-1:"_s + lastKept + u"--text "_s + lastKept + u"\r\n"_s)) << c.failingRow;
        }
    }
}

// A missing column fails once the first rowset is in, and only when there is a row.
TEST(QueryLines, AMissingColumnFailsAfterTheFirstRowsetWithNothingWritten)
{
    SearchedFile file("CREATE TABLE bible (Book TEXT, Chapter INTEGER, Versecount INTEGER, teks TEXT, verse TEXT);"
                      "INSERT INTO bible VALUES ('A', 1, 1, 'x', 'y');"
                      "CREATE TABLE kosong (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT);");
    Query& query = file.query;
    const std::vector<Query::LineField> withMissing = {{u"Book", u"-"}, {u"ayat", u"|"}, {u"nomor", u"\r\n"}};
    QString lines = QStringLiteral("kept");
    std::vector<int> seen;
    EXPECT_EQ(errorOf([&] { query.appendLines(withMissing, lines, [&](int count) { seen.push_back(count); }); }),
              "FDQuery1: Field 'ayat' not found");
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(lines, u"kept"_s);
    EXPECT_FALSE(query.active());

    query.setStatement(verseSearchStatement(QStringLiteral("bible"), PassageRequest{u"zzz"_s, {}, {}, {}, {}}));
    EXPECT_EQ(errorOf([&] { query.appendLines(withMissing, lines, [](int) {}); }), "");
    EXPECT_EQ(lines, u"kept"_s);
}
