// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "ConnectionLookup.h"
#include "StoreFixture.h"

#include "support/ConnectionSettings.h"
#include "support/CraftedFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

using namespace store;

namespace {

// The connection is made lazily: constructing it leaves connected() false, and the first lookup
// both opens the file and reads Kejadian 1:1.
TEST(Connection, OpensOnlyAtTheFirstQueryAndStaysOpen)
{
    TempDir dir;
    execScript(dir.file("db"), kBibleTable);
    Connection connection(dir.file("db"), LockingMode::Exclusive);
    EXPECT_FALSE(connection.connected());
    QStringList keys;
    EXPECT_EQ(lookup(connection, &keys), "");
    EXPECT_EQ(keys, QStringList{"Kejadian-1:1"});
    // Closing the query inside lookup() does not close the connection.
    EXPECT_TRUE(connection.connected());
}

TEST(Connection, MissingFolderFailsUntilTheFileIsThereThenTheSameConnectionWorks)
{
    TempDir dir;
    const std::string path = dir.file("data/holybible.db");
    Connection connection(path, LockingMode::Exclusive);
    // Without the data folder the engine cannot create the file, so each lookup fails with the
    // same prefixed engine message and the connection stays unopened; the failure is not
    // remembered, since the same object succeeds once the folder and file exist.
    EXPECT_EQ(lookup(connection), "[FireDAC][Phys][SQLite] ERROR: unable to open database file");
    EXPECT_FALSE(connection.connected());
    EXPECT_EQ(lookup(connection), "[FireDAC][Phys][SQLite] ERROR: unable to open database file");

    std::filesystem::create_directory(dir.file("data"));
    execScript(path, kBibleTable);
    QStringList keys;
    EXPECT_EQ(lookup(connection, &keys), "");
    EXPECT_EQ(keys, QStringList{"Kejadian-1:1"});
}

TEST(Connection, MissingFileInWritableFolderIsCreatedEmptyAndTheTableIsMissing)
{
    TempDir dir;
    const std::string path = dir.file("new file.db");
    Connection connection(path, LockingMode::Exclusive);
    // In a writable folder the engine creates the missing file but writes nothing to it, so it
    // stays at zero bytes and each lookup finds no bible table.
    EXPECT_EQ(lookup(connection), "[FireDAC][Phys][SQLite] ERROR: no such table: bible");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(lookup(connection), "[FireDAC][Phys][SQLite] ERROR: no such table: bible");
}

TEST(Connection, EngineFailuresCarryTheEngineMessage)
{
    TempDir dir;
    // bible lacks the Chapter column while bible_hindi has all four, so the three lookups fail on
    // the table, fail on the column, and succeed with no rows.
    execScript(dir.file("db"), "CREATE TABLE bible (Book, Versecount, verse);"
                               "CREATE TABLE bible_hindi (Book, Chapter, Versecount, verse);");
    Connection connection(dir.file("db"), LockingMode::Normal);
    EXPECT_EQ(lookup(connection, nullptr, QStringLiteral("bible_arab")),
              "[FireDAC][Phys][SQLite] ERROR: no such table: bible_arab");
    EXPECT_EQ(lookup(connection), "[FireDAC][Phys][SQLite] ERROR: no such column: Chapter");
    EXPECT_EQ(lookup(connection, nullptr, QStringLiteral("bible_hindi")), "");

    // A file of plain text is rejected by the engine on the first lookup as not a database.
    std::ofstream(dir.file("text.db")) << "These are not the pages of a database, just some words in a file.\n";
    Connection notADatabase(dir.file("text.db"), LockingMode::Exclusive);
    EXPECT_EQ(lookup(notADatabase), "[FireDAC][Phys][SQLite] ERROR: file is not a database");
}

// Whether another process's connection may write the file right now.
bool otherWriterSucceeds(const std::string& path)
{
    // Opens a second, separate sqlite3 connection and tries one insert; with no busy timeout set,
    // sqlite3_exec fails at once rather than waiting when another connection holds a lock on the
    // file. The inserted row stays in the file.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const int rc = sqlite3_exec(db, "INSERT INTO bible VALUES ('X', 9, 9, 'x')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

TEST(Connection, ExclusiveLockingKeepsWritersOutNormalLockingLetsThemIn)
{
    TempDir dir;
    execScript(dir.file("db"), kBibleTable);

    Connection exclusive(dir.file("db"), LockingMode::Exclusive);
    ASSERT_EQ(lookup(exclusive), "");
    // In exclusive mode the lock taken by the read is kept after the query closes, so the writer
    // is refused until close() lets it go.
    EXPECT_FALSE(otherWriterSucceeds(dir.file("db")));
    exclusive.close();
    EXPECT_TRUE(otherWriterSucceeds(dir.file("db")));

    // In normal mode the lock is dropped when the read ends, so the writer gets in while the
    // connection itself stays open.
    Connection normal(dir.file("db"), LockingMode::Normal);
    ASSERT_EQ(lookup(normal), "");
    EXPECT_TRUE(normal.connected());
    EXPECT_TRUE(otherWriterSucceeds(dir.file("db")));
}

// The reading windows' settings stay as they always were; the defences against a crafted file
// come on top of them, in both locking modes.
TEST(Connection, RunsWithTheWindowsSettingsAndTheDefencesAgainstCraftedFiles)
{
    TempDir dir;
    execScript(dir.file("db"), kBibleTable);
    const struct {
        LockingMode mode;
        const char* lockingMode;
    } cases[] = {{LockingMode::Exclusive, "exclusive"}, {LockingMode::Normal, "normal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lockingMode);
        Connection connection(dir.file("db"), c.mode);
        ASSERT_EQ(lookup(connection), "");
        const std::map<std::string, std::string> expected{
            {"defensive", "1"},       {"trusted_schema", "0"},    {"load_extension", "0"},
            {"cell_size_check", "1"}, {"cache_size", "10000"},    {"locking_mode", c.lockingMode},
            {"synchronous", "0"},     {"journal_mode", "delete"}, {"foreign_keys", "1"},
        };
        EXPECT_EQ(connectionSettings(connection.handle()), expected);
    }
}

TEST(Connection, CraftedFilesGiveTheEnginesMessageAndDoNoHarm)
{
    // Each crafted file is tried in both locking modes in a fresh folder; an empty error means the
    // lookup must succeed and read Kejadian 1:1.
    const struct {
        const char* name;
        void (*make)(const std::string&);
        std::string error;
    } cases[] = {
        {"a table that is a view calling a function", crafted::viewCallingAFunction,
         "[FireDAC][Phys][SQLite] ERROR: unsafe use of json_quote()"},
        {"a corrupt page", crafted::corruptPage, "[FireDAC][Phys][SQLite] ERROR: database disk image is malformed"},
        {"a trigger on another table", crafted::triggerOnAnotherTable, ""},
    };
    for (const auto& c : cases) {
        for (LockingMode mode : {LockingMode::Exclusive, LockingMode::Normal}) {
            SCOPED_TRACE(c.name);
            TempDir dir;
            c.make(dir.file("db"));
            Connection connection(dir.file("db"), mode);
            QStringList keys;
            EXPECT_EQ(lookup(connection, &keys), c.error);
            if (c.error.empty()) {
                EXPECT_EQ(keys, QStringList{"Kejadian-1:1"});
            }
            // The connection goes on: the other edition still reads.
            keys.clear();
            // A second query on the same connection then reads bible_hindi with an empty request
            // and must get one row, whatever the first lookup did.
            store::Query query(connection);
            query.setStatement(store::verseSearchStatement(QStringLiteral("bible_hindi"), store::PassageRequest{}));
            EXPECT_EQ(errorOf([&] {
                          query.open();
                          keys = readKeys(query);
                      }),
                      "");
            EXPECT_EQ(keys.size(), 1);
        }
    }
}

} // namespace
