// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "StoreFixture.h"
#include "support/QueryText.h"

#include "store/EditionSchema.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

// sqlite3_open creates the file when it is missing, and sqlite3_exec runs every
// semicolon-separated statement in turn.
void execScript(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("open " + path);
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases it, and the handle is closed before
        // throwing.
        std::string msg = err ? err : "?";
        sqlite3_free(err);
        sqlite3_close(db);
        throw std::runtime_error(msg);
    }
    sqlite3_close(db);
}

// Reads from the current row to the end, so the query must be open, and it is left at eof.
QStringList readKeys(store::Query& query)
{
    QStringList keys;
    while (!query.eof()) {
        using namespace store::editionColumn;
        keys << support::fieldByName(query, book) + QLatin1Char('-') + support::fieldByName(query, chapter)
                    + QLatin1Char(':') + support::fieldByName(query, verseNumber);
        query.next();
    }
    return keys;
}

std::string fileBytes(const std::string& path)
{
    // Binary mode keeps the bytes unchanged, so two reads can be compared exactly.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
