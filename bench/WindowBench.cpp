// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The main window's verse search over a whole edition (an empty search text lists every verse),
// from the button press to the listing painted, for each kind of edition text; the listing
// box's fill alone; and the program's memory with every window built, before and after whole
// editions are listed. Runs offscreen unless a platform is set (bench/run-all also runs it under
// Xvfb).
#include "BenchEdition.h"
#include "EditionTextArgs.h"

#include "support/RecordingMessageBoxes.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedSaveFilePrompt.h"
#include "support/ReadingWindowRows.h"
#include "platform/PageOpener.h"
#include "store/Connection.h"
#include "reading/ReadingWindow.h"
#include "reading/ListingBox.h"
#include "reading/ReadingWindowTable.h"
#include "shell/ProgramShell.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The statement the window runs, with its bound pattern written in.
const std::string searchAll = searchAllSql();

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void RawScan(benchmark::State& state)
{
    // A connection kept open, like the window's after its first press.
    store::Connection connection(benchEdition(textOf(state)).path(), store::LockingMode::Exclusive);
    connection.open();
    for (auto _ : state)
        benchmark::DoNotOptimize(rawScan(connection.handle(), searchAll.c_str()));
    state.SetLabel(editionTextName(textOf(state)));
}

// Presses the search button of a window whose search text is empty, then paints what the
// listing shows now.
// Returns the wall clock (ms) when the listing box has been painted, before the events that
// follow it (the heap handed back) are processed.
double searchAndPaint(QWidget& window)
{
    window.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->viewport()->repaint();
    const double painted = wallMs();
    QApplication::processEvents();
    return painted;
}

struct MainWindow {
    support::RecordingMessageBoxes boxes;
    support::RecordingPrinter printer;
    reading::ReadingWindow window;
    QPlainTextEdit* listing = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));

    explicit MainWindow(const std::string& path)
        : window{*support::findReadingWindowRow(u"TForm1"),
                 {boxes, printer, [](QWidget*) { return std::make_unique<support::ScriptedSaveFilePrompt>(); },
                  QStringLiteral("Pustakora")},
                 path}
    {
        window.findChild<QLineEdit*>(QStringLiteral("Edit1"))->clear();
        window.show();
        QApplication::processEvents();
    }
};

// Ten presses: the median is the figure, as the wall clock shows it and as the process's CPU time
// does (steadier on a loaded machine; both threads of the search).
void MainWindowSearchAllPainted(benchmark::State& state)
{
    MainWindow w(benchEdition(textOf(state)).path());
    searchAndPaint(w.window); // the first press also connects
    std::vector<double> wall;
    std::vector<double> painted;
    std::vector<double> cpu;
    for (auto _ : state) {
        const double w0 = wallMs();
        const double c0 = processCpuMs();
        painted.push_back(searchAndPaint(w.window) - w0);
        cpu.push_back(processCpuMs() - c0);
        wall.push_back(wallMs() - w0);
    }
    if (!w.boxes.boxes().empty())
        state.SkipWithError(w.boxes.boxes().front().text.toStdString().c_str());
    state.counters["median_ms"] = median(wall);
    state.counters["median_painted_ms"] = median(painted);
    state.counters["median_cpu_ms"] = median(cpu);
    state.counters["lines"] = w.listing->document()->lineCount();
    state.SetLabel(editionTextName(textOf(state)));
}

// The part of the press that is the widget's: the whole listing given to the listing box and painted.
void ListingBoxFillPainted(benchmark::State& state)
{
    MainWindow w(benchEdition(EditionText::Sample).path());
    searchAndPaint(w.window);
    const QString text = w.window.listingText();
    for (auto _ : state) {
        reading::showListingIn(*w.listing, text);
        w.listing->viewport()->repaint();
        QApplication::processEvents();
    }
}

// The box's display text of a whole listing alone, written beside it as the fill writes each
// piece: line ends made line and block breaks, stand-ins put in.
void DisplayTextWholeEdition(benchmark::State& state)
{
    MainWindow w(benchEdition(EditionText::Sample).path());
    searchAndPaint(w.window);
    const QString text = w.window.listingText();
    QString display(text.size(), Qt::Uninitialized);
    const auto* from = reinterpret_cast<const char16_t*>(text.constData());
    for (auto _ : state) {
        QList<reading::StandIn> standIns;
        QList<reading::LoneLineEnd> loneLineEnds;
        reading::DisplayTextWriter writer{.standIns = &standIns, .loneLineEnds = &loneLineEnds};
        benchmark::DoNotOptimize(writer.write(from, from + text.size(), reinterpret_cast<char16_t*>(display.data())));
    }
}

// The same with one text block per line, the box's plain way: what the blocks of lines save.
void OneBlockPerLineFillPainted(benchmark::State& state)
{
    MainWindow w(benchEdition(EditionText::Sample).path());
    searchAndPaint(w.window);
    const QString text = w.window.listingText();
    for (auto _ : state) {
        w.listing->setPlainText(text);
        w.listing->viewport()->repaint();
        QApplication::processEvents();
    }
}

struct NoPages : platform::PageOpener {
    void open(const QString&) override {}
};

// The program as it runs: every window built by the shell, the greeting answered, the main
// window shown; then the whole edition listed once and four more times. Memory is the
// process's resident set (VmRSS) and its peak (VmHWM), the edition made before anything else.
// Run it in a process of its own (bench/run-all does), or the other benchmarks' peaks count.
void ProgramMemoryWholeEdition(benchmark::State& state)
{
    const std::string path = benchEdition(EditionText::Sample).path();
    const double atStart = residentMb();
    support::RecordingMessageBoxes boxes;
    support::RecordingPrinter printer;
    NoPages pages;
    shell::ProgramShell shell({{boxes, printer, [](QWidget*) { return std::make_unique<support::ScriptedSaveFilePrompt>(); },
                                QStringLiteral("Pustakora")},
                               pages,
                               path});
    shell.start();
    QApplication::processEvents();
    reading::ReadingWindow& window = *shell.mainWindow();
    window.findChild<QLineEdit*>(QStringLiteral("Edit1"))->clear();
    const double shown = residentMb();
    double listedOnce = 0;
    double listedFive = 0;
    for (auto _ : state) {
        searchAndPaint(window);
        listedOnce = residentMb();
        for (int i = 0; i < 4; ++i)
            searchAndPaint(window);
        listedFive = residentMb();
    }
    state.counters["rss_start_mb"] = atStart;
    state.counters["rss_main_window_mb"] = shown;
    state.counters["rss_listed_mb"] = listedOnce;
    state.counters["rss_listed_5x_mb"] = listedFive;
    state.counters["peak_mb"] = peakResidentMb();
    if (boxes.boxes().size() != 1) // the greeting alone
        state.SkipWithError("a message box other than the greeting");
    window.close();
}

} // namespace

BENCHMARK(RawScan)->Apply(forEveryText)->Unit(benchmark::kMillisecond);
BENCHMARK(MainWindowSearchAllPainted)->Apply(forEveryText)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(ListingBoxFillPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(DisplayTextWholeEdition)->Unit(benchmark::kMillisecond);
BENCHMARK(OneBlockPerLineFillPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(ProgramMemoryWholeEdition)->Iterations(1)->Unit(benchmark::kMillisecond);
