// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/InProcessImportJob.h"

#include "importwindow/WorkerThreads.h"
#include "import/EditionWriter.h"
#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "import/run/ImportRun.h"

#include <QMetaObject>

#include <exception>
#include <functional>
#include <thread>

namespace importwindow {

struct InProcessImportJob::Worker {
    std::thread thread;
};

InProcessImportJob::InProcessImportJob(QObject* parent) : ImportJob(parent), worker_(std::make_unique<Worker>())
{
    // Before any thread of this job starts: whoever makes the job (the window, or a test).
    prepareWorkerThreads();
}

InProcessImportJob::~InProcessImportJob()
{
    // A job that goes while it runs takes its import back with it: the importer rolls back. What
    // the thread still posts is dropped with this object.
    if (worker_->thread.joinable()) {
        import::requestInterrupt();
        worker_->thread.join();
    }
}

void InProcessImportJob::start(const QString& database, const import::TableRequest& request)
{
    // One import at a time per job; the last one's thread is done once its signal was posted.
    if (worker_->thread.joinable())
        worker_->thread.join();
    import::clearInterrupt();

    // Everything the thread says reaches this object's thread as a queued call, so the
    // receivers never run on the worker.
    auto post
        = [this](std::function<void()> call) { QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection); };
    worker_->thread = std::thread([this, post, database, request] {
        int booksStarted = 0;
        QStringList notes;
        import::ImportListener listener;
        listener.reading = [&](const QString&, const QString& book) { post([this, book] { emit readingBook(book); }); };
        listener.writing = [&](const QString&, const QString& book) {
            const int index = booksStarted++;
            post([this, index, book] { emit bookStarted(index, book); });
        };
        listener.note = [&](const QString& line) { notes << line; };
        try {
            const import::ImportResult result = import::importTables(database, {request}, listener);
            ImportSummary summary{result.totals.rows, result.totals.books, result.totals.chapters,
                                  notes + result.writerNotes};
            post([this, summary] { emit finished(summary); });
        } catch (const import::Interrupted&) {
            const QString outcome = import::failureOutcome();
            post([this, outcome] { emit cancelled(outcome); });
        } catch (const std::exception& e) {
            // ImportError and anything else the run throws: the file is already put back (or the
            // outcome says what is left), so the message is all that is owed.
            const QString message = QString::fromUtf8(e.what());
            const QString outcome = import::failureOutcome();
            post([this, message, outcome] { emit failed(message, outcome); });
        }
    });
}

void InProcessImportJob::cancel()
{
    if (worker_->thread.joinable())
        import::requestInterrupt();
}

} // namespace importwindow
