// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "store/Connection.h"

#include "store/StoreError.h"

#include <sqlite3.h>

#include <utility>

namespace store {

int applyDefences(sqlite3* db)
{
    int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
    return rc;
}

Connection::Connection(std::string databasePath, LockingMode locking) : path_(std::move(databasePath)), locking_(locking) {}

Connection::~Connection()
{
    close();
}

void Connection::open()
{
    if (db_)
        return;
    sqlite3* db = nullptr;
    // Read-write with create; SQLite itself falls back to read-only for a write-protected file.
    // A connection belongs to one window and is used by one thread at a time (the window's, or
    // the reader of a search while the window waits for its rows): no mutex needed.
    const int rc
        = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw StoreError(engineMessage(text));
    }
    const char* settings = locking_ == LockingMode::Normal
                               ? "PRAGMA cache_size=10000;PRAGMA locking_mode=NORMAL;PRAGMA synchronous=OFF;"
                                 "PRAGMA journal_mode=DELETE;PRAGMA foreign_keys=ON;"
                               : "PRAGMA cache_size=10000;PRAGMA locking_mode=EXCLUSIVE;PRAGMA synchronous=OFF;"
                                 "PRAGMA journal_mode=DELETE;PRAGMA foreign_keys=ON;";
    if (applyDefences(db) != SQLITE_OK || sqlite3_exec(db, settings, nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string text = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw StoreError(engineMessage(text));
    }
    db_ = db;
}

void Connection::close()
{
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

} // namespace store
