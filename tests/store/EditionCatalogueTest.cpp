// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The edition catalogue: every table name is a distinct plain identifier, since the statements
// put it into SQL text, a lookup through each name reads that very table, and the schema's
// column names are the ones the table gets.
#include "StoreFixture.h"

#include "store/EditionCatalogue.h"
#include "store/EditionSchema.h"

#include "support/TempDir.h"
#include "support/QueryText.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QRegularExpression>
#include <QSet>

using namespace store;

namespace {

TEST(EditionCatalogue, TablesAreDistinctPlainNamesThatALookupReads)
{
    // Only lower-case ASCII letters and underscores, beginning with a letter, so "bible_hindi"
    // passes while "Bible" or "bible2" do not.
    const QRegularExpression plain(QStringLiteral("^[a-z][a-z_]*$"));
    // seen catches a table named twice; the script builds every table in one database file.
    QSet<QString> seen;
    std::string script;
    for (const Edition& edition : editionCatalogue) {
        const QString table = edition.table.toString();
        EXPECT_TRUE(plain.match(table).hasMatch()) << table.toStdString();
        EXPECT_FALSE(seen.contains(table)) << table.toStdString();
        seen.insert(table);
        // Each table's one verse says which table it is in.
        script += createEditionTableSql(table.toStdString()) + ";INSERT INTO " + table.toStdString()
                  + " VALUES ('Kejadian', 1, 1, '" + table.toStdString() + "');";
    }

    TempDir dir;
    execScript(dir.file("db"), script);
    Connection connection(dir.file("db"), LockingMode::Exclusive);
    Query query(connection);
    // Each lookup must return the verse holding its own table's name, so a statement that read
    // some other table, or none, fails here.
    for (const Edition& edition : editionCatalogue) {
        const QString name = edition.table.toString();
        // The request asks for Kejadian chapter 1 verse 1, the one row every table was given.
        query.setStatement(passageLookupStatement(name, BookMatch::Exact, {{}, "Kejadian", "1", "1", "5"}));
        query.open();
        ASSERT_FALSE(query.eof()) << name.toStdString();
        EXPECT_EQ(support::fieldByName(query, editionColumn::text), name);
        query.close();
    }
}

TEST(EditionCatalogue, EditionsFindTheirRowAndNothingElseDoes)
{
    // editionByTable must return the address of the very catalogue entry, not an equal copy.
    for (const Edition& edition : editionCatalogue)
        EXPECT_EQ(editionByTable(edition.table), &edition);
    // Near misses find nothing: the empty name, another letter case, a trailing space, an engine
    // table and an extra suffix, so the match is exact.
    for (QStringView other : {u"", u"Bible", u"bible ", u"sqlite_master", u"bible_hindi2"})
        EXPECT_EQ(editionByTable(other), nullptr) << other.toString().toStdString();
}

TEST(EditionSchema, MakesTheFourColumnsUnderAnyNameAndInsertsARow)
{
    // A name with quotes and a semicolon still names one table, and nothing else runs.
    const std::string table = "odd \"name\"; DROP TABLE x";
    TempDir dir;
    // Table x is made before the odd table, so its still existing afterwards shows the semicolon
    // and DROP inside the name never ran as SQL.
    execScript(dir.file("db"), "CREATE TABLE x (a);" + createEditionTableSql(table) + ";");

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    // The four parameters are bound as text, integer, integer, text; SQLITE_STATIC is enough
    // because the strings are literals that outlive the statement.
    ASSERT_EQ(sqlite3_prepare_v2(db, insertEditionRowSql(table).c_str(), -1, &insert, nullptr), SQLITE_OK);
    sqlite3_bind_text(insert, 1, "उत्पत्ति", -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, 1);
    sqlite3_bind_int(insert, 3, 1);
    sqlite3_bind_text(insert, 4, "आदि में", -1, SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);

    QStringList columns;
    sqlite3_stmt* info = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, ("PRAGMA table_info(" + quotedIdentifier(table) + ")").c_str(), -1, &info, nullptr),
              SQLITE_OK);
    // Column 1 of each table_info row is the column's name, read in the table's column order.
    while (sqlite3_step(info) == SQLITE_ROW)
        columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
    sqlite3_finalize(info);
    sqlite3_stmt* others = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name = 'x'", -1, &others, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(others), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(others, 0), 1);
    sqlite3_finalize(others);
    sqlite3_close(db);
    // The names must match the schema's four constants in that order.
    EXPECT_EQ(columns, (QStringList{editionColumn::book.toString(), editionColumn::chapter.toString(),
                                    editionColumn::verseNumber.toString(), editionColumn::text.toString()}));
}

} // namespace
