// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "store/Query.h"
#include "store/Statements.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace listing {

// The lines and label texts that a passage lookup or a verse search writes. Inputs appear
// exactly as typed, wildcards and spaces included.

// "Kejadian pasal : 1 ayat : 1-5"
QString headingLine(const store::PassageRequest& request);

// Runs the query and appends the result line of every row, each with its CR LF: Book, "-",
// Chapter, ":", Versecount, "--", verse ("Kejadian-1:3--" and the verse), straight from the
// engine into the listing. NULL reads as empty text and the separators stay. Rows arrive in
// rowsets as store::Query::appendLines delivers them: firstRowsetIn gets the record count once
// the first rowset is in; when a row cannot be read, the lines of its rowset do not stay and
// the error propagates.
//
// The listings the actions build start empty and get whole lines only, so they always end in
// CR LF and the listing's append rule comes down to "the line, then CR LF".
// rowsetWritten, when given, is called as store::Query::appendLines calls it.
void appendResultLines(store::Query& query, QString& listing, const std::function<void(int)>& firstRowsetIn,
                       const std::function<qsizetype(QStringView)>& rowsetWritten = {});

// The number shown between "Hasil pencarian" and "ayat".
QString countLabelText(int recordCount);

// "Kejadian 1:1-5"
QString lookupStatusText(const store::PassageRequest& request);

// "Hasil pencarian:kasih"
QString searchStatusText(const store::PassageRequest& request);

} // namespace listing
