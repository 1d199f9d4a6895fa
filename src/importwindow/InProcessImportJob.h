// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "importwindow/ImportJob.h"

namespace importwindow {

// Runs import::importTables on a worker thread of this process; cancel() raises the importer's
// interrupt flag.
class InProcessImportJob : public ImportJob {
    Q_OBJECT
public:
    explicit InProcessImportJob(QObject* parent = nullptr);
    ~InProcessImportJob() override;

    void start(const QString& database, const import::TableRequest& request) override;
    void cancel() override;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

} // namespace importwindow
