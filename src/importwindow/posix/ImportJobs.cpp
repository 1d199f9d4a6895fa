// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/ImportJob.h"

#include "importwindow/InProcessImportJob.h"
#include "importwindow/posix/PkexecImportJob.h"
#include "importwindow/posix/WriteRights.h"

namespace importwindow {

// The system's scripture file under /usr/share belongs to root: that one goes through pkexec,
// one the user owns is written here.
std::unique_ptr<ImportJob> makeImportJob(const QString& database, const std::vector<import::ModuleInfo>& swordModules,
                                         QObject* parent)
{
    if (writingNeedsMoreRights(database)) {
        auto job = std::make_unique<PkexecImportJob>(parent);
        job->setSwordModules(swordModules);
        return job;
    }
    return std::make_unique<InProcessImportJob>(parent);
}

} // namespace importwindow
