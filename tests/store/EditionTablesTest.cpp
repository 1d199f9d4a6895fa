// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The one list of edition tables: every name is a distinct plain identifier, since the
// statements put it into SQL text, and a lookup through each name reads that very table.
#include "StoreFixture.h"

#include "store/EditionTables.h"

#include "support/TempDir.h"
#include "support/QueryText.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace store;

namespace {

TEST(EditionTables, AreDistinctPlainNamesThatALookupReads)
{
    const QRegularExpression plain(QStringLiteral("^[a-z][a-z_]*$"));
    QSet<QString> seen;
    std::string script;
    for (QStringView name : editionTables) {
        const QString table = name.toString();
        EXPECT_TRUE(plain.match(table).hasMatch()) << table.toStdString();
        EXPECT_FALSE(seen.contains(table)) << table.toStdString();
        seen.insert(table);
        // Each table's one verse says which table it is in.
        script += "CREATE TABLE " + table.toStdString()
                  + " (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT);"
                    "INSERT INTO "
                  + table.toStdString() + " VALUES ('Kejadian', 1, 1, '" + table.toStdString() + "');";
    }

    TempDir dir;
    execScript(dir.file("db"), script);
    Connection connection(dir.file("db"), LockingMode::Exclusive);
    Query query(connection);
    for (QStringView name : editionTables) {
        query.setStatement(passageLookupStatement(name.toString(), BookMatch::Exact, {{}, "Kejadian", "1", "1", "5"}));
        query.open();
        ASSERT_FALSE(query.eof()) << name.toString().toStdString();
        EXPECT_EQ(support::fieldByName(query, u"verse"), name.toString());
        query.close();
    }
}

} // namespace
