// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/ImportJob.h"
#include "importwindow/InProcessImportJob.h"

namespace importwindow {

// The window runs elevated where the scripture file needs it, so the import runs in this process.
std::unique_ptr<ImportJob> makeImportJob(const QString&, QObject* parent)
{
    return std::make_unique<InProcessImportJob>(parent);
}

} // namespace importwindow
