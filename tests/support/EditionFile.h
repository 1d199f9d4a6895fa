// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// A scripture file for the listing tests: a SQLite file in a temporary folder, filled by SQL
// the test gives. Values go in through bound parameters.

#include "store/EditionSchema.h"
#include "support/TempDir.h"

#include <sqlite3.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// One row for insert(): a book of nullopt goes in as SQL NULL, and every other field is bound
// exactly as given.
struct VerseRow {
    std::optional<std::string> book; // nullopt: NULL
    int chapter;
    int versecount;
    std::string verse;
};

class EditionFile {
public:
    // path_ is built from dir_, which works only because dir_ is declared before path_ and so is
    // constructed first. sqlite3_open creates the file in the new folder.
    EditionFile() : path_(dir_.file("holybible test.db"))
    {
        if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK)
            throw std::runtime_error("cannot create " + path_);
    }
    // The destructor body closes the connection before the members are destroyed, so the file is
    // closed before dir_ removes its folder.
    ~EditionFile() { sqlite3_close(db_); }
    // A copy would share db_, and both destructors would close the same handle.
    EditionFile(const EditionFile&) = delete;
    EditionFile& operator=(const EditionFile&) = delete;

    const std::string& path() const { return path_; }

    // Runs one or more SQL statements on the open connection. On failure it throws with the SQL
    // and the engine's message, or "?" when the engine gives none.
    void exec(const std::string& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string text = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + text);
        }
    }

    // An edition table as the importer makes it.
    void addEdition(const std::string& table, const std::vector<VerseRow>& rows)
    {
        exec(store::createEditionTableSql(table));
        insert(table, rows);
    }

    // Puts all rows in one transaction and binds them by position. The parameters of
    // insertEditionRowSql must therefore take book, chapter, versecount and verse in that order.
    // With no rows it only begins and commits.
    void insert(const std::string& table, const std::vector<VerseRow>& rows)
    {
        exec("BEGIN");
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = store::insertEditionRowSql(table);
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        for (const auto& row : rows) {
            if (row.book)
                sqlite3_bind_text(stmt, 1, row.book->c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(stmt, 1);
            sqlite3_bind_int(stmt, 2, row.chapter);
            sqlite3_bind_int(stmt, 3, row.versecount);
            sqlite3_bind_text(stmt, 4, row.verse.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) != SQLITE_DONE)
                throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
            // Reset lets the one prepared statement run again for the next row, whose values
            // replace these bindings.
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        exec("COMMIT");
    }

private:
    // Must stay above path_, since the constructor reads it to build path_.
    TempDir dir_;
    std::string path_;
    sqlite3* db_ = nullptr;
};
