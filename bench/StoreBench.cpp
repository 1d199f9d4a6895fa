// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Reading a whole edition through a window's query against the raw engine loop over the same
// statement and the same connection, in turn within every iteration so that load from
// elsewhere on the machine hits both alike.
#include "BenchEdition.h"

#include "store/Connection.h"
#include "store/EditionSchema.h"
#include "store/Query.h"
#include "store/Statements.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>

namespace {

// The four values of every row as text, the way the listing reads them.
qsizetype readThroughQuery(store::Query& query)
{
    query.setStatement(store::verseSearchStatement(QStringLiteral("bible"), store::PassageRequest{}));
    query.open();
    QString row;
    qsizetype units = 0;
    while (!query.eof()) {
        row.resize(0);
        query.appendFieldTo(store::editionColumn::book, row);
        query.appendFieldTo(store::editionColumn::chapter, row);
        query.appendFieldTo(store::editionColumn::verseNumber, row);
        query.appendFieldTo(store::editionColumn::text, row);
        units += row.size();
        query.next();
    }
    query.close();
    return units;
}

// The raw loop, also turning every value into UTF-16 text in one growing buffer: the part of
// the query's cost that any reader handing Qt strings to a listing pays.
qsizetype rawScanToUtf16(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    QString row;
    qsizetype units = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        row.resize(0);
        for (int c = 0; c < 4; ++c)
            row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                         sqlite3_column_bytes(stmt, c)));
        units += row.size();
    }
    sqlite3_finalize(stmt);
    return units;
}

void QueryAgainstRawScan(benchmark::State& state)
{
    const auto text = static_cast<EditionText>(state.range(0));
    store::Connection connection(benchEdition(text).path(), store::LockingMode::Exclusive);
    store::Query query(connection);
    readThroughQuery(query); // connects and warms the page cache
    const std::string sql = searchAllSql();
    // The fastest of each: what the work costs when nothing else on the machine interferes.
    double raw = 1e9;
    double rawUtf16 = 1e9;
    double read = 1e9;
    for (auto _ : state) {
        const double t0 = threadCpuMs();
        benchmark::DoNotOptimize(rawScan(connection.handle(), sql.c_str()));
        const double t1 = threadCpuMs();
        benchmark::DoNotOptimize(rawScanToUtf16(connection.handle(), sql.c_str()));
        const double t2 = threadCpuMs();
        benchmark::DoNotOptimize(readThroughQuery(query));
        const double t3 = threadCpuMs();
        raw = std::min(raw, t1 - t0);
        rawUtf16 = std::min(rawUtf16, t2 - t1);
        read = std::min(read, t3 - t2);
    }
    state.counters["raw_ms"] = raw;
    state.counters["raw_utf16_ms"] = rawUtf16;
    state.counters["query_ms"] = read;
    state.counters["ratio"] = read / raw;
    state.counters["ratio_utf16"] = read / rawUtf16;
    state.SetLabel(editionTextName(text));
}

} // namespace

BENCHMARK(QueryAgainstRawScan)
    ->ArgName("text")
    ->Arg(static_cast<int>(EditionText::Ascii))
    ->Arg(static_cast<int>(EditionText::Sample))
    ->Arg(static_cast<int>(EditionText::Hindi))
    ->Unit(benchmark::kMillisecond);
