// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/ImportJob.h"
#include "importwindow/InProcessImportJob.h"

namespace importwindow {

// For now every import runs in this process; a file the user may not write fails with the
// importer's own message.
std::unique_ptr<ImportJob> makeImportJob(const QString&, QObject* parent)
{
    return std::make_unique<InProcessImportJob>(parent);
}

} // namespace importwindow
