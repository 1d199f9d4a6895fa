// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "StoreFixture.h"

#include "store/EditionSchema.h"

#include "support/TempDir.h"
#include "support/QueryText.h"

#include <gtest/gtest.h>

#include <vector>

using namespace store;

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
    TempDir dir;
    execScript(dir.file("db"), tableOfRows(c.rows));
    Connection connection(dir.file("db"), LockingMode::Exclusive);
    Query query(connection);
    query.setStatement(verseSearchStatement(QStringLiteral("bible"), PassageRequest{}));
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
    TempDir dir;
    execScript(dir.file("db"), "CREATE TABLE bible (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse BLOB, extra REAL);"
                               "INSERT INTO bible VALUES (NULL, NULL, 7, 'plain', 2.5);"
                               "INSERT INTO bible VALUES ('Kejadian', 12, 3, "
                               "'\xe0\xa4\x89\xe0\xa4\xa4\xe0\xa5\x8d \xe5\x88\x9b\xe4\xb8\x96 \xd8\xaa\xd9\x83 "
                               "\xd7\x91\xd6\xbc\xd6\xb0\xd7\xa8', 4.0);");
    Connection connection(dir.file("db"), LockingMode::Exclusive);
    Query query(connection);
    query.setStatement(verseSearchStatement(QStringLiteral("bible"), PassageRequest{}));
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
