// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The main window's verse search over a whole edition (an empty search text lists every verse),
// from the button press to the listing painted, against a raw engine scan of the same statement
// in the same run. Runs offscreen unless a platform is set.
#include "BenchEdition.h"

#include "support/RecordingMessageBoxes.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedSaveFilePrompt.h"
#include "support/ReadingWindowRows.h"
#include "store/Connection.h"
#include "reading/ReadingWindow.h"
#include "reading/ListingBox.h"
#include "reading/ReadingWindowTable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdlib>
#include <memory>

namespace {

BenchEdition& edition()
{
    static BenchEdition e;
    return e;
}

// The statement the window runs, with its bound pattern written in.
const std::string searchAll = searchAllSql();

void RawScan(benchmark::State& state)
{
    // A connection kept open, like the window's after its first press.
    store::Connection connection(edition().path(), store::LockingMode::Exclusive);
    connection.open();
    for (auto _ : state)
        benchmark::DoNotOptimize(rawScan(connection.handle(), searchAll.c_str()));
}

struct MainWindow {
    support::RecordingMessageBoxes boxes;
    support::RecordingPrinter printer;
    reading::ReadingWindow window{*support::findReadingWindowRow(u"TForm1"),
                                  {boxes, printer,
                                   [](QWidget*) { return std::make_unique<support::ScriptedSaveFilePrompt>(); },
                                   QStringLiteral("Pustakora")},
                                  edition().path()};
    QPushButton* search = window.findChild<QPushButton*>(QStringLiteral("Button3"));
    QPlainTextEdit* listing = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));

    MainWindow()
    {
        window.findChild<QLineEdit*>(QStringLiteral("Edit1"))->clear();
        window.show();
        QApplication::processEvents();
    }

    // Press, then paint what the listing shows now.
    void searchAndPaint()
    {
        search->click();
        listing->viewport()->repaint();
        QApplication::processEvents();
    }
};

void MainWindowSearchAllPainted(benchmark::State& state)
{
    MainWindow w;
    w.searchAndPaint(); // the first press also connects
    for (auto _ : state)
        w.searchAndPaint();
    if (!w.boxes.boxes().empty())
        state.SkipWithError(w.boxes.boxes().front().text.toStdString().c_str());
    state.counters["lines"] = w.listing->document()->lineCount();
    state.counters["units"] = static_cast<double>(w.window.listingText().size());
}

// The part of the press that is the widget's: the whole listing given to the listing box and painted.
void ListingBoxFillPainted(benchmark::State& state)
{
    MainWindow w;
    w.searchAndPaint();
    const QString text = w.window.listingText();
    for (auto _ : state) {
        reading::showListingIn(*w.listing, text);
        w.listing->viewport()->repaint();
        QApplication::processEvents();
    }
}

// The same with one text block per line, the box's plain way: what the blocks of lines save.
void OneBlockPerLineFillPainted(benchmark::State& state)
{
    MainWindow w;
    w.searchAndPaint();
    const QString text = w.window.listingText();
    for (auto _ : state) {
        w.listing->setPlainText(text);
        w.listing->viewport()->repaint();
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(RawScan)->Unit(benchmark::kMillisecond);
BENCHMARK(MainWindowSearchAllPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(ListingBoxFillPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(OneBlockPerLineFillPainted)->Unit(benchmark::kMillisecond);
