// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

namespace importwindow {

// Whether writing `database` needs rights this user lacks: the file refuses them, or the folder
// where the file is made and the journal written beside it, or a journal, WAL or shared-memory
// file already there. Where more rights would not help either (no such folder, a read-only
// disk), it is false: the import in this process then says what is wrong without asking for a
// password first.
bool writingNeedsMoreRights(const QString& database);

} // namespace importwindow
