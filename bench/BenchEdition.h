// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <string>

// The characters an edition's verses are written in: each puts a different load on the UTF-8
// reading and on the listing box.
enum class EditionText {
    Ascii,       // Indonesian words, nothing outside ASCII
    CurlyQuotes, // the same with curly quotes and apostrophes in 44 % of the verses, as in the
                 // sample database's English text
    Hindi,       // Devanagari words and dandas: three bytes a letter
    Chinese,     // Chinese without spaces, with fullwidth commas and stops
    Sample,      // the sample database's own `bible` table, when PUSTAKORA_SAMPLE_DATABASE names
                 // the file (bench/run-all does); CurlyQuotes otherwise
};

// The name a benchmark shows for the text.
const char* editionTextName(EditionText text);

// A whole edition for benchmarks: 31,102 verses in 66 books (the sample's own count when copied
// from it), written to a fresh file in the system's temporary folder and removed with this
// object.
class BenchEdition {
public:
    explicit BenchEdition(const std::string& table = "bible", EditionText text = EditionText::Ascii);
    ~BenchEdition();
    BenchEdition(const BenchEdition&) = delete;
    BenchEdition& operator=(const BenchEdition&) = delete;

    const std::string& path() const { return path_; }
    int rows() const { return rows_; }
    static constexpr int verses = 31102;

private:
    std::string dir_;
    std::string path_;
    int rows_ = verses;
};

// One edition of each text in table `bible`, made on first use and kept for the run.
BenchEdition& benchEdition(EditionText text);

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
// The CPU time of every thread of the process: the search reads its rows on a second thread.
double processCpuMs();
// A steady wall clock.
double wallMs();

// The process's resident memory now and at its peak (VmRSS and VmHWM), in megabytes.
double residentMb();
double peakResidentMb();
