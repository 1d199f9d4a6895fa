// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// pustakora-import against the field's own tools, each pair measured in the same run:
//  - importing the whole World English Bible module against mod2imp exporting it;
//  - importing a 100 MB folder of USFM books: the importer's peak resident memory against
//    1.5 times the source's size plus 64 MB, the bound its one-book-at-a-time reading promises;
//  - the main window's verse search for "love" over the imported King James Version, press to
//    painted (offscreen), against diatheke's phrase search of the same module as a process;
//  - importing a whole Bible of USFM files zipped, against the same files in a folder.
// Counters: the two times and their ratio.
#include "ZipMaker.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedSaveFilePrompt.h"
#include "support/ReadingWindowRows.h"
#include "reading/ReadingWindow.h"
#include "reading/ReadingWindowTable.h"

#include "import/Canon.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <memory>
#include <random>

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

// IMPORT_BENCH_PROGRAM sets another build of the importer in its place (two builds compared).
const QString importProgram = qEnvironmentVariableIsSet("IMPORT_BENCH_PROGRAM")
                                  ? qEnvironmentVariable("IMPORT_BENCH_PROGRAM")
                                  : QStringLiteral(PUSTAKORA_IMPORT_PROGRAM);

// Words of the scripts editions are in, as UTF-8: Indonesian, Hindi, Chinese (no spaces between
// its words), Arabic.
const std::vector<std::vector<QByteArray>> wordsOfScripts = {
    {"dan",  "Allah", "berfirman", "kepada", "Musa", "bangsa", "itu",    "akan",     "melihat", "terang", "di",
     "atas", "bumi",  "pada",      "hari",   "yang", "ketiga", "mereka", "berjalan", "padang",  "gurun"},
    {"और", "परमेश्वर", "ने", "कहा", "उजियाला", "हो", "तब", "मूसा", "से", "लोग", "पृथ्वी", "पर", "दिन", "तीसरे", "जंगल", "में", "चले"},
    {"起初", "神", "创造", "天地", "地", "是", "空虚", "混沌", "渊面", "黑暗", "神的灵", "运行", "在", "水面上", "说",
     "要有光", "就有了光"},
    {"في", "البدء", "خلق", "الله", "السماوات", "والأرض", "وكانت", "الأرض", "خربة", "وخالية", "وعلى", "وجه", "الغمر", "ظلمة"},
};

// A folder of USFM books of about `bytes` bytes in all: the 66, the larger ones several times
// the smaller, each of chapters of 20 to 40 verses of 12 to 40 words, the scripts in turn by
// chapter, with footnotes, word markers and section headings as editions have them.
bool writeUsfmFolder(const QString& folder, qint64 bytes)
{
    std::mt19937 random(66);
    std::vector<int> weights;
    int totalWeight = 0;
    for (int i = 0; i < import::canonBookCount; ++i) {
        weights.push_back(1 + (i * 37) % 9);
        totalWeight += weights.back();
    }
    for (int i = 0; i < import::canonBookCount; ++i) {
        const qint64 size = bytes * weights[static_cast<size_t>(i)] / totalWeight;
        QByteArray book = "\\id " + QByteArray(import::canonBooks[static_cast<size_t>(i)].usfmCode) + " Bench\n\\h "
                          + import::canonBooks[static_cast<size_t>(i)].englishName + "\n\\mt1 Bench\n";
        for (int chapter = 1; book.size() < size; ++chapter) {
            const std::vector<QByteArray>& words = wordsOfScripts[static_cast<size_t>(chapter) % wordsOfScripts.size()];
            const bool chinese = words.front() == "起初";
            book += "\\c " + QByteArray::number(chapter) + "\n\\s1 " + words[1] + "\n\\p\n";
            const int verses = 20 + static_cast<int>(random() % 21);
            for (int verse = 1; verse <= verses; ++verse) {
                book += "\\v " + QByteArray::number(verse) + ' ';
                const int count = 12 + static_cast<int>(random() % 29);
                for (int w = 0; w < count; ++w) {
                    const QByteArray& word = words[random() % words.size()];
                    if (w > 0 && !chinese)
                        book += ' ';
                    if (random() % 16 == 0)
                        book += "\\w " + word + "|strong=\"H" + QByteArray::number(random() % 8000) + "\"\\w*";
                    else
                        book += word;
                    if (random() % 64 == 0)
                        book += "\\f + \\fr " + QByteArray::number(chapter) + ':' + QByteArray::number(verse) + " \\ft "
                                + words[0] + ' ' + words[2] + "\\f*";
                }
                book += chinese ? "。\n" : ".\n";
            }
        }
        QFile file(QDir(folder).filePath(QStringLiteral("%1-%2.usfm")
                                             .arg(i + 1, 2, 10, QLatin1Char('0'))
                                             .arg(QLatin1String(import::canonBooks[static_cast<size_t>(i)].usfmCode))));
        if (!file.open(QIODevice::WriteOnly) || file.write(book) != book.size())
            return false;
    }
    return true;
}

void LargeUsfmPeakMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("usfm"));
    QDir().mkpath(folder);
    if (!writeUsfmFolder(folder, 100LL * 1024 * 1024)) {
        state.SkipWithError("could not write the USFM books");
        return;
    }
    qint64 sourceBytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        sourceBytes += file.size();
    const QString database = dir.filePath(QStringLiteral("large.db"));
    const QString rssFile = dir.filePath(QStringLiteral("rss"));
    double seconds = 0;
    double peakMb = 0;
    for (auto _ : state) {
        QFile::remove(database);
        // The child's own peak, as the kernel counted it (GNU time's %M, in kilobytes).
        const double run = runProgram(QStringLiteral("/usr/bin/time"),
                                      {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), rssFile,
                                       importProgram, database, QStringLiteral("bible"), folder});
        QFile rss(rssFile);
        if (run < 0 || !rss.open(QIODevice::ReadOnly)) {
            state.SkipWithError("pustakora-import failed, or /usr/bin/time (Debian: time) is missing");
            return;
        }
        seconds += run;
        peakMb = std::max(peakMb, rss.readAll().trimmed().toDouble() / 1024);
        state.SetIterationTime(run);
    }
    const double sourceMb = sourceBytes / 1048576.0;
    state.counters["source_mb"] = sourceMb;
    state.counters["peak_mb"] = peakMb;
    state.counters["bound_mb"] = 1.5 * sourceMb + 64;
    state.counters["within_bound"] = peakMb <= 1.5 * sourceMb + 64 ? 1 : 0;
    state.counters["import_s"] = seconds / state.iterations();
}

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

// A whole Bible as USFM files, one a book, 31,102 verses of Indonesian words in the canon's
// chapters (about 4.5 MB): written to `folder` and zipped as eBible.org zips them.
bool writeUsfmBible(const QString& folder, const QString& zip)
{
    // Verses per chapter, book by book, as the 66 books have them (31,102 in all).
    static const std::vector<std::vector<int>> chapters = [] {
        const int perBook[66] = {50, 40, 27, 36, 34, 24, 21, 4, 31, 24, 22, 25, 29, 36, 10, 13, 10, 42, 150, 31, 12, 8,
                                 66, 52, 5,  48, 12, 14, 3,  9, 1,  4,  7,  3,  3,  3,  2,  14, 4,  28, 16,  24, 21, 28,
                                 16, 16, 13, 6,  6,  4,  4,  5, 3,  6,  4,  3,  1,  13, 5,  5,  3,  5,  1,   1,  1,  22};
        std::vector<std::vector<int>> books(66);
        int total = 0;
        for (int b = 0; b < 66; ++b)
            for (int c = 0; c < perBook[b]; ++c) {
                books[b].push_back(25);
                total += 25;
            }
        // The canon's 31,102 verses, the difference spread over the first chapters.
        for (size_t b = 0; total != 31102; b = (b + 1) % 66) {
            books[b].front() += total < 31102 ? 1 : -1;
            total += total < 31102 ? 1 : -1;
        }
        return books;
    }();
    static const char* const codes[66]
        = {"GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RUT", "1SA", "2SA", "1KI", "2KI", "1CH", "2CH",
           "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SNG", "ISA", "JER", "LAM", "EZK", "DAN", "HOS",
           "JOL", "AMO", "OBA", "JON", "MIC", "NAM", "HAB", "ZEP", "HAG", "ZEC", "MAL", "MAT", "MRK", "LUK",
           "JHN", "ACT", "ROM", "1CO", "2CO", "GAL", "EPH", "PHP", "COL", "1TH", "2TH", "1TI", "2TI", "TIT",
           "PHM", "HEB", "JAS", "1PE", "2PE", "1JN", "2JN", "3JN", "JUD", "REV"};
    std::vector<ZipItem> items;
    for (int b = 0; b < 66; ++b) {
        QByteArray usfm = "\\id " + QByteArray(codes[b]) + " Bench\n\\h Kitab\n";
        for (size_t c = 0; c < chapters[b].size(); ++c) {
            usfm += "\\c " + QByteArray::number(static_cast<int>(c + 1)) + "\n\\p\n";
            for (int v = 1; v <= chapters[b][c]; ++v)
                usfm += "\\v " + QByteArray::number(v)
                        + " Pada mulanya Allah menjadikan langit dan bumi, \\add dan\\add* "
                          "bumi masih kosong dan belum berbentuk, ayat "
                        + QByteArray::number(v) + ".\n";
        }
        const QString name = QStringLiteral("%1-%2bench.usfm")
                                 .arg(b + (b < 39 ? 1 : 2), 2, 10, QLatin1Char('0'))
                                 .arg(QLatin1String(codes[b]));
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(usfm) != usfm.size())
            return false;
        items.push_back({name.toStdString(), usfm});
    }
    makeZip(zip.toStdString(), items);
    return true;
}

void ZipAgainstUnpacked(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("usfm"));
    const QString zip = dir.filePath(QStringLiteral("bench_usfm.zip"));
    QDir().mkpath(folder);
    if (!writeUsfmBible(folder, zip)) {
        state.SkipWithError("cannot write the USFM files");
        return;
    }
    const QString database = dir.filePath(QStringLiteral("bench.db"));
    double folderTotal = 0, zipTotal = 0;
    int round = 0;
    for (auto _ : state) {
        // Each first every other time, so that neither always finds the caches warm.
        double fromFolder = 0, fromZip = 0;
        for (int i = 0; i < 2; ++i) {
            if ((i == 0) == (round % 2 == 0))
                fromFolder = runProgram(importProgram, {database, QStringLiteral("bible"), folder});
            else
                fromZip = runProgram(importProgram, {database, QStringLiteral("bible"), zip});
        }
        ++round;
        if (fromFolder < 0 || fromZip < 0) {
            state.SkipWithError("pustakora-import failed");
            return;
        }
        folderTotal += fromFolder;
        zipTotal += fromZip;
        state.SetIterationTime(fromZip);
    }
    // Both wrote the whole Bible, the zip last.
    sqlite3* db = nullptr;
    sqlite3_stmt* count = nullptr;
    const bool whole = sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
                       && sqlite3_prepare_v2(db, "SELECT count(*) FROM bible", -1, &count, nullptr) == SQLITE_OK
                       && sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int(count, 0) == 31102;
    sqlite3_finalize(count);
    sqlite3_close(db);
    if (!whole)
        state.SkipWithError("the import did not write the 31,102 verses");
    state.counters["folder_s"] = folderTotal / state.iterations();
    state.counters["zip_s"] = zipTotal / state.iterations();
    state.counters["zip_per_folder"] = zipTotal / folderTotal;
}

} // namespace

BENCHMARK(LargeUsfmPeakMemory)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipAgainstUnpacked)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportAgainstExport)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(MainWindowLoveAgainstDiatheke)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
