// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// pustakora-import against the field's own tools, each pair measured in the same run:
//  - importing the whole World English Bible module against mod2imp exporting it;
//  - the main window's verse search for "love" over the imported King James Version, press to
//    painted (offscreen), against diatheke's phrase search of the same module as a process.
// Counters: the two times and their ratio.
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedSaveFilePrompt.h"
#include "support/ReadingWindowRows.h"
#include "reading/ReadingWindow.h"
#include "reading/ReadingWindowTable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

// Runs a program to its end with its output thrown away; returns the wall-clock seconds, or a
// negative number when it failed.
double runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

const QString importProgram = QStringLiteral(PUSTAKORA_IMPORT_PROGRAM);

void ImportAgainstExport(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("web.db"));
    double importTotal = 0, exportTotal = 0;
    for (auto _ : state) {
        const double exported = runProgram(QStringLiteral("mod2imp"), {QStringLiteral("engWEB2015eb")});
        const double imported
            = runProgram(importProgram, {database, QStringLiteral("bible"), QStringLiteral("engWEB2015eb")});
        if (exported < 0 || imported < 0) {
            state.SkipWithError("mod2imp or pustakora-import failed (libsword-utils, sword-text-web installed?)");
            return;
        }
        exportTotal += exported;
        importTotal += imported;
        state.SetIterationTime(imported);
    }
    state.counters["import_s"] = importTotal / state.iterations();
    state.counters["mod2imp_s"] = exportTotal / state.iterations();
    state.counters["import_per_export"] = importTotal / exportTotal;
}

void MainWindowLoveAgainstDiatheke(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("kjv.db"));
    if (runProgram(importProgram, {database, QStringLiteral("bible"), QStringLiteral("engKJV2006eb")}) < 0) {
        state.SkipWithError("importing engKJV2006eb failed (sword-text-kjv installed?)");
        return;
    }
    support::RecordingMessageBoxes boxes;
    support::RecordingPrinter printer;
    reading::ReadingWindow window{*support::findReadingWindowRow(u"TForm1"),
                                  {boxes, printer,
                                   [](QWidget*) { return std::make_unique<support::ScriptedSaveFilePrompt>(); },
                                   QStringLiteral("Pustakora")},
                                  database.toStdString()};
    window.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("love"));
    auto* search = window.findChild<QPushButton*>(QStringLiteral("Button3"));
    auto* listing = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    window.show();
    QApplication::processEvents();
    auto pressAndPaint = [&] {
        search->click();
        listing->viewport()->repaint();
        QApplication::processEvents();
    };
    pressAndPaint(); // the first press also connects, as a user's first search does

    double windowTotal = 0, diathekeTotal = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        pressAndPaint();
        const double pressed = timer.nsecsElapsed() / 1e9;
        const double diatheke = runProgram(QStringLiteral("diatheke"),
                                           {QStringLiteral("-b"), QStringLiteral("engKJV2006eb"), QStringLiteral("-s"),
                                            QStringLiteral("phrase"), QStringLiteral("-k"), QStringLiteral("love")});
        if (diatheke < 0) {
            state.SkipWithError("diatheke failed (diatheke, sword-text-kjv installed?)");
            return;
        }
        windowTotal += pressed;
        diathekeTotal += diatheke;
        state.SetIterationTime(pressed);
    }
    if (!boxes.boxes().empty())
        state.SkipWithError(boxes.boxes().front().text.toStdString().c_str());
    state.counters["window_ms"] = 1000 * windowTotal / state.iterations();
    state.counters["diatheke_ms"] = 1000 * diathekeTotal / state.iterations();
    state.counters["diatheke_per_window"] = diathekeTotal / windowTotal;
    state.counters["lines"] = listing->document()->lineCount();
}

} // namespace

BENCHMARK(ImportAgainstExport)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(MainWindowLoveAgainstDiatheke)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
