// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/ImportJob.h"

#include "importwindow/InProcessImportJob.h"

namespace importwindow {

// The window's manifest has it run elevated, so it may write the scripture file itself.
std::unique_ptr<ImportJob> makeImportJob(const QString& /*database*/,
                                         const std::vector<import::ModuleInfo>& /*swordModules*/, QObject* parent)
{
    return std::make_unique<InProcessImportJob>(parent);
}

} // namespace importwindow
