// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/TableRequest.h"
#include "import/sources/SourceFacts.h"

#include <QObject>
#include <QString>

#include <memory>

namespace importwindow {

// Reads what a source is (import::inspectSource) on a worker thread: a whole Bible takes a
// second or more, and the window must stay responsive meanwhile. One inspection runs at a time;
// a request made while one runs waits, and only the newest waiting request is kept. Each
// inspection reads its source again (changing the book names too): an inspection keeps only
// counts and first verses, never a whole Bible.
class SourceInspector : public QObject {
    Q_OBJECT
public:
    explicit SourceInspector(QObject* parent = nullptr);
    ~SourceInspector() override;

    void inspect(const import::TableRequest& request);
    // The next inspection reads its source again even if it is the one read last: the user
    // chose it anew, and may have changed it meanwhile.
    void readAfresh();
    bool busy() const;

signals:
    // For the newest request only: an answer to an older one that was overtaken is not given.
    void inspected(const import::SourceFacts& facts);
    void unreadable(const QString& message);
    // The newest request's source has been read up to this book (a whole module takes a while).
    void readingBook(const QString& book);

private:
    struct Worker;
    void runNext();
    void deliver(quint64 ticket, const import::SourceFacts* facts, const QString& message);

    std::unique_ptr<Worker> worker_;
};

} // namespace importwindow
