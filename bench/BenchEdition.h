// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <string>

// A whole edition for benchmarks: 31,102 verses in 66 books, about 5 MB of verse text, written
// to a fresh file in the system's temporary folder and removed with this object.
class BenchEdition {
public:
    explicit BenchEdition(const std::string& table = "bible");
    ~BenchEdition();
    BenchEdition(const BenchEdition&) = delete;
    BenchEdition& operator=(const BenchEdition&) = delete;

    const std::string& path() const { return path_; }
    static constexpr int verses = 31102;

private:
    std::string dir_;
    std::string path_;
};

struct sqlite3;

// The verse search with an empty search text, as plain SQL text: every row of the table, which
// the raw scans read.
std::string searchAllSql(const std::string& table = "bible");

// Reads every row of the statement with raw sqlite3_step, sqlite3_column_text and
// sqlite3_column_bytes of the four columns; returns the number of rows. The yardstick the
// benchmarks compare against.
int rawScan(sqlite3* db, const char* sql);

// CPU time of the calling thread, in milliseconds: steadier than the wall clock on a machine
// whose other core is busy.
double threadCpuMs();
