// Reading a whole edition through the window's query against the raw engine loop.
#include "BenchEdition.h"

#include "store/Connection.h"
#include "store/Query.h"
#include "store/Statements.h"

#include <benchmark/benchmark.h>

namespace {

BenchEdition& edition()
{
    static BenchEdition e;
    return e;
}

void RawScan(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawScan(edition().path(), "SELECT * FROM bible WHERE verse LIKE '%%'"));
}

void QueryReadsEveryRow(benchmark::State& state)
{
    for (auto _ : state) {
        store::Connection connection(edition().path(), store::LockingMode::Exclusive);
        store::Query query(connection);
        query.setStatement(store::verseSearchStatement(QStringLiteral("bible"), store::PassageRequest{}));
        query.open();
        qsizetype chars = 0;
        while (!query.eof()) {
            chars += query.fieldByName(u"Book").size() + query.fieldByName(u"Chapter").size()
                + query.fieldByName(u"Versecount").size() + query.fieldByName(u"verse").size();
            query.next();
        }
        query.close();
        benchmark::DoNotOptimize(chars);
    }
}

void QueryAppendsEveryRow(benchmark::State& state)
{
    for (auto _ : state) {
        store::Connection connection(edition().path(), store::LockingMode::Exclusive);
        store::Query query(connection);
        query.setStatement(store::verseSearchStatement(QStringLiteral("bible"), store::PassageRequest{}));
        query.open();
        QString row;
        qsizetype chars = 0;
        while (!query.eof()) {
            row.resize(0);
            query.appendFieldTo(u"Book", row);
            query.appendFieldTo(u"Chapter", row);
            query.appendFieldTo(u"Versecount", row);
            query.appendFieldTo(u"verse", row);
            chars += row.size();
            query.next();
        }
        query.close();
        benchmark::DoNotOptimize(chars);
    }
}

} // namespace

BENCHMARK(QueryAppendsEveryRow)->Unit(benchmark::kMillisecond);
BENCHMARK(RawScan)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryReadsEveryRow)->Unit(benchmark::kMillisecond);
