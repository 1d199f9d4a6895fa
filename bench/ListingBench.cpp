// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The verse search over a whole edition (an empty search text lists every verse) against a
// raw scan of the same statement, for each kind of edition text, and the wrapping of the
// resulting listing alone.
#include "BenchEdition.h"
#include "EditionTextArgs.h"

#include "listing/LineWrap.h"
#include "listing/ListingActions.h"

#include "platform/Memory.h"

#include "store/Connection.h"
#include "store/Query.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// The listing as the window gets it, without the box: the search's pieces, each taken as it is
// handed over and let go of, as the box lets go of each once it has copied it into its
// document. Only their length is kept, unless the text is asked for.
struct NoWindow : listing::ActionTarget, listing::ListingSink {
    explicit NoWindow(bool keep = false) : keepText(keep) {}

    const bool keepText;
    QStringList pieces;
    qsizetype units = 0;
    QString count, status;
    bool finished = false;

    listing::ListingSink* listingSink() override { return this; }
    void show(const QString& piece) override
    {
        if (std::exchange(finished, false)) {
            pieces.clear();
            units = 0;
        }
        units += piece.size();
        if (keepText)
            pieces.append(piece);
    }
    void finish() override { finished = true; }
    QString abandon() override
    {
        units = 0;
        return std::exchange(pieces, {}).join(QString());
    }
    void setListingText(QString text) override
    {
        units = text.size();
        pieces = QStringList{std::move(text)};
    }
    void setCountLabel(const QString& text) override { count = text; }
    void setStatusLabel(const QString& text) override { status = text; }
    QString listing() const { return pieces.join(QString()); }
};

const listing::LookupSettings mainWindow{QStringLiteral("bible"), store::BookMatch::Exact, true, 100, 100};

const std::string searchStatement = searchAllSql();

void RawScanKeptConnection(benchmark::State& state)
{
    const BenchEdition& edition = benchEdition(textOf(state));
    // Same connection settings as the action's, so both read from the same warm page cache.
    store::Connection connection(edition.path(), store::LockingMode::Exclusive);
    connection.open();
    for (auto _ : state)
        if (rawScan(connection.handle(), searchStatement.c_str()) != edition.rows())
            state.SkipWithError("wrong row count");
    state.SetLabel(editionTextName(textOf(state)));
}
BENCHMARK(RawScanKeptConnection)->Apply(forEveryText)->Unit(benchmark::kMillisecond);

void VerseSearchWholeEdition(benchmark::State& state)
{
    const BenchEdition& edition = benchEdition(textOf(state));
    store::Connection connection(edition.path(), store::LockingMode::Exclusive);
    store::Query query(connection);
    NoWindow window;
    for (auto _ : state)
        listing::verseSearch(query, {}, mainWindow, window);
    if (window.count != QString::number(edition.rows()))
        state.SkipWithError("wrong count");
    state.counters["units"] = static_cast<double>(window.units);
    state.SetLabel(editionTextName(textOf(state)));
}
BENCHMARK(VerseSearchWholeEdition)->Apply(forEveryText)->Unit(benchmark::kMillisecond);

// Both in turn in every iteration, so that load from elsewhere on the machine hits both alike.
void ActionAgainstRawScan(benchmark::State& state)
{
    store::Connection connection(benchEdition(textOf(state)).path(), store::LockingMode::Exclusive);
    store::Query query(connection);
    NoWindow window;
    listing::verseSearch(query, {}, mainWindow, window); // connects
    // Each is called once more than the iterations, so that under callgrind the ratio of their
    // instruction counts is the ratio per call (bench/run-all reads it so).
    benchmark::DoNotOptimize(rawScan(connection.handle(), searchStatement.c_str()));
    // The fastest of each: what the work costs when nothing else on the machine interferes.
    // CPU time of the whole process: the search reads on a thread of its own. The wall clock
    // too, where that thread's overlap with the hand-over shows.
    double raw = 1e9;
    double action = 1e9;
    double rawWall = 1e9;
    double actionWall = 1e9;
    for (auto _ : state) {
        const double w0 = wallMs();
        const double t0 = processCpuMs();
        benchmark::DoNotOptimize(rawScan(connection.handle(), searchStatement.c_str()));
        const double w1 = wallMs();
        const double t1 = processCpuMs();
        listing::verseSearch(query, {}, mainWindow, window);
        const double w2 = wallMs();
        const double t2 = processCpuMs();
        raw = std::min(raw, t1 - t0);
        action = std::min(action, t2 - t1);
        rawWall = std::min(rawWall, w1 - w0);
        actionWall = std::min(actionWall, w2 - w1);
    }
    state.counters["raw_ms"] = raw;
    state.counters["action_ms"] = action;
    state.counters["ratio"] = action / raw;
    state.counters["raw_wall_ms"] = rawWall;
    state.counters["action_wall_ms"] = actionWall;
    state.counters["wall_ratio"] = actionWall / rawWall;
    state.SetLabel(editionTextName(textOf(state)));
}
BENCHMARK(ActionAgainstRawScan)->Apply(forEveryText)->Unit(benchmark::kMillisecond);

void WrapWholeEdition(benchmark::State& state)
{
    store::Connection connection(benchEdition(EditionText::CurlyQuotes).path(), store::LockingMode::Exclusive);
    store::Query query(connection);
    NoWindow window(true);
    listing::LookupSettings unwrapped = mainWindow;
    unwrapped.searchWrapLimit = 1 << 30;
    listing::verseSearch(query, {}, unwrapped, window);
    const QString wholeListing = window.listing();
    const int limit = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(listing::addLineBreaks(wholeListing, limit));
    state.counters["units"] = static_cast<double>(wholeListing.size());
}
BENCHMARK(WrapWholeEdition)->Arg(80)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The heap as a reading window sets it: large blocks go back to the system when freed.
    platform::returnLargeBlocksWhenFreed();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
