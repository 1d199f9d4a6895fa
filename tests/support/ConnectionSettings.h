// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// The engine settings a connection runs with, read back from the engine itself, for tests that
// hold each kind of connection to the settings it promises.

#include <sqlite3.h>

#include <map>
#include <string>

inline std::string pragmaValue(sqlite3* db, const std::string& pragma)
{
    sqlite3_stmt* stmt = nullptr;
    std::string value = "<error>";
    if (sqlite3_prepare_v2(db, ("PRAGMA " + pragma).c_str(), -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return value;
}

inline std::map<std::string, std::string> connectionSettings(sqlite3* db)
{
    auto config = [db](int option) {
        int value = -1;
        sqlite3_db_config(db, option, -1, &value);
        return std::to_string(value);
    };
    return {
        {"defensive", config(SQLITE_DBCONFIG_DEFENSIVE)},
        {"trusted_schema", config(SQLITE_DBCONFIG_TRUSTED_SCHEMA)},
        {"load_extension", config(SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION)},
        {"cell_size_check", pragmaValue(db, "cell_size_check")},
        {"cache_size", pragmaValue(db, "cache_size")},
        {"locking_mode", pragmaValue(db, "locking_mode")},
        {"synchronous", pragmaValue(db, "synchronous")},
        {"journal_mode", pragmaValue(db, "journal_mode")},
        {"foreign_keys", pragmaValue(db, "foreign_keys")},
    };
}
