// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/TableRequest.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace import {

struct ImportTotals {
    qsizetype rows = 0;
    int books = 0;
    int chapters = 0;
};

// What a run tells whoever started it, as it goes. Any of them may be left empty.
struct ImportListener {
    std::function<void(const QString& source, const QString& book)> reading;
    std::function<void(const QString& table, const QString& book)> writing;
    // A line the user should hear besides success ("3 verse 0 text(s) left out").
    std::function<void(const QString& line)> note;
};

struct ImportResult {
    ImportTotals totals;
    // After the commit: what the writer could not tidy (free space, a WAL left uncopied).
    QStringList writerNotes;
};

// Writes every request's table into `database` in one transaction, all or nothing, each book as
// soon as it is read (a source named by several requests is read once and kept for them). Throws
// ImportError or Interrupted with the file put back; failureOutcome() then says whether it was.
// The command line and the import window both run imports through this one function.
ImportResult importTables(const QString& database, const std::vector<TableRequest>& requests,
                          const ImportListener& listener);

} // namespace import
