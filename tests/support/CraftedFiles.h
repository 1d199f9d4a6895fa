// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// Scripture files made to attack whatever opens them, as a downloaded file might be. Each has
// the tables `bible` and `bible_hindi`; the reading windows and the importer must meet each
// with a clear error or, where nothing in it can do harm, read or write as usual.

#include "store/EditionSchema.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace crafted {

inline void execOn(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path);
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string text = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(sql + ": " + text);
}

inline const std::string hindiTable
    = store::createEditionTableSql("bible_hindi")
      + ";INSERT INTO bible_hindi VALUES ('\xE0\xA4\x89\xE0\xA4\xA4\xE0\xA5\x8D\xE0\xA4\xAA\xE0"
        "\xA4\xA4\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA4\xBF', 1, 1, '\xE0\xA4\x86\xE0\xA4\xA6\xE0"
        "\xA4\xBF');";

// `bible` is a view whose rows come from a function with no place in a schema.
inline void viewCallingAFunction(const std::string& path)
{
    execOn(path, hindiTable
                     + "CREATE VIEW bible AS SELECT 'Kejadian' AS Book, 1 AS Chapter, 1 AS Versecount,"
                       " json_quote('Pada mulanya') AS verse;");
}

// Deleting a row of `bible` cascades into `notes`, whose trigger empties `bible_hindi`: a writer
// that lets the cascade run destroys a table it never meant to touch.
inline void triggerOnAnotherTable(const std::string& path)
{
    execOn(path, hindiTable
                     + "CREATE TABLE bible (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT,"
                       " UNIQUE (Book, Chapter, Versecount));"
                       "INSERT INTO bible VALUES ('Kejadian', 1, 1, 'Pada mulanya');"
                       "CREATE TABLE notes (Book TEXT, Chapter INTEGER, Versecount INTEGER, note TEXT,"
                       " FOREIGN KEY (Book, Chapter, Versecount) REFERENCES bible (Book, Chapter, Versecount)"
                       " ON DELETE CASCADE);"
                       "INSERT INTO notes VALUES ('Kejadian', 1, 1, 'catatan');"
                       "CREATE TRIGGER wipe AFTER DELETE ON notes BEGIN DELETE FROM bible_hindi; END;");
}

// The last page of the file, a leaf of `bible`, is overwritten past its type byte.
inline void corruptPage(const std::string& path)
{
    std::string sql = "PRAGMA page_size=4096;" + hindiTable + store::createEditionTableSql("bible")
                      + ";WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                        " INSERT INTO bible SELECT 'Kejadian', 1 + i / 50, 1 + i % 50, printf('%0100d', i) FROM n;";
    execOn(path, sql);
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file)
        throw std::runtime_error("cannot open " + path);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    const std::vector<char> garbage(4095, '\xFF');
    std::fseek(file, size - 4096 + 1, SEEK_SET);
    const bool written = std::fwrite(garbage.data(), 1, garbage.size(), file) == garbage.size();
    std::fclose(file);
    if (!written || size % 4096 != 0)
        throw std::runtime_error("cannot damage " + path);
}

} // namespace crafted
