// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <string>

struct sqlite3;

namespace store {

enum class LockingMode { Exclusive, Normal };

// Scripture files are downloaded from anywhere, so every connection, the reading windows' and
// the importer's, switches on the engine's defences against a crafted file before it reads a
// page: no writing to the schema by hand, no functions with side effects in views, triggers or
// indexes, cell sizes checked on every page read, no extension loading. A valid scripture file
// reads the same with and without them. Returns SQLITE_OK or the engine's error code.
int applyDefences(sqlite3* db);

// One window's connection to the scripture file. It is closed until the first query opens it,
// then stays open until it is destroyed. A failed opening leaves it closed, so the next
// action starts again from scratch.
class Connection {
public:
    Connection(std::string databasePath, LockingMode locking);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool connected() const { return db_ != nullptr; }
    void open(); // no-op when connected; throws StoreError
    void close();
    sqlite3* handle() const { return db_; }

private:
    std::string path_;
    LockingMode locking_;
    sqlite3* db_ = nullptr;
};

} // namespace store
