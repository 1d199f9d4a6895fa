// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "BenchEdition.h"

#include "store/EditionSchema.h"

#include <QString>

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

BenchEdition::BenchEdition(const std::string& table)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pustakora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
    path_ = dir_ + "/edition.db";

    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    const std::string create = store::createEditionTableSql(table);
    sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    const std::string sql = store::insertEditionRowSql(table);
    sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
    static const char* const words[] = {"dan",    "Allah", "berfirman", "jadilah", "terang", "lalu", "itu", "bumi",
                                        "langit", "air",   "semua",     "yang",    "ada",    "di",   "atas"};
    unsigned seed = 12345;
    for (int i = 0; i < verses; ++i) {
        const int book = i * 66 / verses + 1;
        std::string verse;
        const int target = 80 + static_cast<int>(seed % 140); // 80..219 bytes, about 160 on average
        while (static_cast<int>(verse.size()) < target) {
            seed = seed * 1103515245u + 12345u;
            if (!verse.empty())
                verse += ' ';
            verse += words[(seed >> 16) % 15];
        }
        const std::string bookName = "Kitab " + std::to_string(book);
        sqlite3_bind_text(insert, 1, bookName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, (i / 30) % 50 + 1);
        sqlite3_bind_int(insert, 3, i % 30 + 1);
        sqlite3_bind_text(insert, 4, verse.c_str(), static_cast<int>(verse.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

BenchEdition::~BenchEdition()
{
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string searchAllSql(const std::string& table)
{
    return "SELECT * FROM " + table + " WHERE " + store::editionColumn::text.toString().toStdString() + " LIKE '%%'";
}

int rawScan(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    int rows = 0;
    std::size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < 4; ++c) {
            if (sqlite3_column_text(stmt, c))
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    return bytes > 0 ? rows : -1;
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
