// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/TableRequest.h"
#include "import/sources/SwordSource.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace importwindow {

struct ImportSummary {
    qsizetype rows = 0;
    int books = 0;
    int chapters = 0;
    QStringList notes; // the importer's note lines, as it words them
};

// One import of one table, run away from the window's thread so the window stays responsive.
// Every start() ends in exactly one of finished(), failed() or cancelled(), delivered on the
// thread the job lives in.
class ImportJob : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ImportJob() override = default;

    virtual void start(const QString& database, const import::TableRequest& request) = 0;
    // Asks the running import to stop; it rolls back, then cancelled() says how the file is.
    virtual void cancel() = 0;

signals:
    // Reading the source reached `book`, as the source names it: a whole module may be read a
    // while before its first book is written.
    void readingBook(const QString& book);
    // The import began writing its `index`-th book (from 0), named as its rows will be.
    void bookStarted(int index, const QString& bookName);
    void finished(const importwindow::ImportSummary& summary);
    // The importer's own message, then what became of the file ("Nothing was changed." or what
    // is left beside it).
    void failed(const QString& message, const QString& outcome);
    void cancelled(const QString& outcome);
};

// The job that can write `database`: in this process when the user may write the file (or create
// it), otherwise the system's way of asking for rights (polkit's pkexec on Linux; on Windows the
// window already runs elevated). `swordModules` are the modules the window listed, with the folders
// it found them in: a program run with other rights may not find them by name. Defined once per
// system.
std::unique_ptr<ImportJob> makeImportJob(const QString& database, const std::vector<import::ModuleInfo>& swordModules,
                                         QObject* parent = nullptr);

} // namespace importwindow
