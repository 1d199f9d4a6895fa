// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The sample database the build makes with pustakora-import and tools/sample-editions.map:
// 26 edition tables, each window's default book text finding Genesis, no markup left.

#include "ImportRunner.h"

#include "store/Connection.h"
#include "store/Query.h"
#include "store/Statements.h"
#include "reading/ReadingWindowTable.h"
#include "support/QueryText.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <set>

namespace {

// The first test opens this file read-only, so listing its tables cannot change it for the lookups
// that follow.
const std::string sampleDatabase = PUSTAKORA_SAMPLE_DB_FILE;

TEST(SampleDatabase, HoldsExactlyTheEditionTablesOfTheReadingWindows)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing database file fails here with an error instead of
    // SQLite creating an empty file, which would later show up only as a wrong table set.
    ASSERT_EQ(sqlite3_open_v2(sampleDatabase.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // sqlite_master has one row per schema object, so filtering on type 'table' leaves out indexes
    // and views, and any other real table makes the set comparison below fail.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &stmt, nullptr), SQLITE_OK);
    std::set<std::string> tables;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    // A std::set collapses windows that share one edition table, so the count of 26 is a count of
    // distinct tables, not of windows.
    std::set<std::string> expected;
    for (const reading::ReadingWindowRow& row : reading::readingWindowTable())
        expected.insert(row.editionTable.toString().toStdString());
    // The count is checked separately from the equality, so a reading window table that lost
    // entries fails even if the database lost the same tables.
    EXPECT_EQ(expected.size(), 26u);
    EXPECT_EQ(tables, expected);
}

TEST(SampleDatabase, EachWindowsFirstLookupFindsGenesis)
{
    for (const reading::ReadingWindowRow& row : reading::readingWindowTable()) {
        const std::string table = row.editionTable.toString().toStdString();
        SCOPED_TRACE(table);
        // Through the store, as the window's "Cari <<" runs it with its default inputs.
        store::Connection connection(sampleDatabase, store::LockingMode::Normal);
        store::Query query(connection);
        // The loop below requires exactly five rows from these inputs, numbered 1 to 5, all in the
        // window's default book.
        query.setStatement(store::passageLookupStatement(row.editionTable.toString(), row.bookMatch,
                                                         {{}, row.defaultBook.toString(), "1", "1", "5"}));
        query.open();
        int found = 0;
        // found counts rows and also gives the expected verse number: the first row must have
        // Versecount "1" and the fifth "5", so a gap or a wrong order fails.
        for (; !query.eof(); query.next(), ++found) {
            EXPECT_EQ(support::fieldByName(query, u"Book"), row.defaultBook.toString());
            EXPECT_EQ(support::fieldByName(query, u"Versecount"), QString::number(found + 1));
            EXPECT_FALSE(support::fieldByName(query, u"verse").isEmpty());
        }
        query.close();
        EXPECT_EQ(found, 5);

        // Book 1 is stored exactly as the window holds it; 66 books follow in order.
        const std::vector<Row> rows = readRows(sampleDatabase, table);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(std::get<0>(rows.front()), row.defaultBook.toString().toStdString());
        std::vector<std::string> books;
        // Only changes of book name are recorded. So 66 runs with 66 distinct names means each
        // book is one contiguous block: a book split in two would give 67 runs but still 66 names.
        for (const Row& r : rows)
            if (books.empty() || books.back() != std::get<0>(r))
                books.push_back(std::get<0>(r));
        EXPECT_EQ(books.size(), 66u);
        EXPECT_EQ(std::set<std::string>(books.begin(), books.end()).size(), 66u);
        // The last row must be the closing verse of the last book. bible_spanyol is compared with
        // Spanish text, and every other table with the same English wording.
        EXPECT_EQ(std::get<3>(rows.back()), table == "bible_spanyol"
                                                ? "La gracia de nuestro Señor Jesucristo sea con todos vosotros. Amén."
                                                : "The grace of the Lord Jesus Christ be with all the saints. Amen.");
    }
}

TEST(SampleDatabase, NoMarkupIsLeftInAnyVerse)
{
    for (const reading::ReadingWindowRow& row : reading::readingWindowTable()) {
        const std::string table = row.editionTable.toString().toStdString();
        // bad counts every verse with markup left in it, but only the first three per table are
        // reported, so one damaged table does not flood the output.
        int bad = 0;
        for (const auto& [book, chapter, verse, text] : readRows(sampleDatabase, table)) {
            // leftoverMarkup returns an empty string for clean text; anything else is a
            // description, which is printed next to the verse.
            const std::string problem = leftoverMarkup(text);
            if (!problem.empty() && ++bad <= 3)
                ADD_FAILURE() << table << ' ' << book << ' ' << chapter << ':' << verse << ": " << problem << ": " << text;
        }
        EXPECT_EQ(bad, 0) << table;
    }
}

} // namespace
