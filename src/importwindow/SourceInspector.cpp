// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/SourceInspector.h"

#include "importwindow/WorkerThreads.h"
#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "import/sources/SourceReader.h"

#include <QMetaObject>

#include <atomic>
#include <exception>
#include <optional>
#include <thread>

namespace importwindow {

struct SourceInspector::Worker {
    std::thread thread;
    bool running = false;
    std::optional<import::TableRequest> waiting;
    quint64 newest = 0; // the ticket of the newest request
    // The ticket the worker thread is answering, for what it tells on the way.
    std::atomic<quint64> runningTicket{0};
    // Touched only by the worker thread while it runs, and by this thread while none runs.
    std::unique_ptr<import::SourceReader> reader;
    QString readerSource;
    bool readAfresh = false;
};

SourceInspector::SourceInspector(QObject* parent) : QObject(parent), worker_(std::make_unique<Worker>())
{
    // Before any thread of the inspector starts: whoever makes it (the window, or a test).
    prepareWorkerThreads();
}

SourceInspector::~SourceInspector()
{
    if (worker_->thread.joinable())
        worker_->thread.join();
}

bool SourceInspector::busy() const
{
    return worker_->running || worker_->waiting.has_value();
}

void SourceInspector::readAfresh()
{
    worker_->readAfresh = true;
}

void SourceInspector::inspect(const import::TableRequest& request)
{
    ++worker_->newest;
    worker_->waiting = request;
    if (!worker_->running)
        runNext();
}

void SourceInspector::runNext()
{
    if (worker_->thread.joinable())
        worker_->thread.join();
    if (!worker_->waiting)
        return;
    const import::TableRequest request = *worker_->waiting;
    worker_->waiting.reset();
    worker_->running = true;
    const quint64 ticket = worker_->newest;

    // A new source is read afresh: the file may have changed since, and the last one's verses
    // need not stay in memory.
    if (!worker_->reader || worker_->readerSource != request.source || worker_->readAfresh) {
        worker_->readAfresh = false;
        // Runs on the worker thread: the book goes to this thread with the ticket it belongs to.
        worker_->reader = std::make_unique<import::SourceReader>([this](const QString&, const QString& book) {
            const quint64 answering = worker_->runningTicket.load();
            QMetaObject::invokeMethod(
                this,
                [this, answering, book] {
                    if (answering == worker_->newest)
                        emit readingBook(book);
                },
                Qt::QueuedConnection);
        });
        worker_->readerSource = request.source;
    }
    // A cancelled import leaves the importer's interrupt flag raised; an inspection is no import.
    import::clearInterrupt();
    worker_->runningTicket = ticket;
    worker_->thread = std::thread([this, request, ticket] {
        std::optional<import::SourceFacts> facts;
        QString message;
        try {
            facts = import::inspectSource(*worker_->reader, request);
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        }
        QMetaObject::invokeMethod(
            this, [this, ticket, facts = std::move(facts), message] { deliver(ticket, facts ? &*facts : nullptr, message); },
            Qt::QueuedConnection);
    });
}

void SourceInspector::deliver(quint64 ticket, const import::SourceFacts* facts, const QString& message)
{
    worker_->running = false;
    if (worker_->thread.joinable())
        worker_->thread.join();
    if (!facts) {
        // A source that failed is read afresh next time (the user may have mended it).
        worker_->reader.reset();
        worker_->readerSource.clear();
    }
    if (ticket == worker_->newest) {
        if (facts)
            emit inspected(*facts);
        else
            emit unreadable(message);
    }
    // A receiver may have asked again, which started the next one already.
    if (!worker_->running)
        runNext();
}

} // namespace importwindow
