// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "store/Query.h"
#include "store/Statements.h"

#include <QString>
#include <QStringView>

namespace listing {

// The lines and label texts that a passage lookup or a verse search writes. Inputs appear
// exactly as typed, wildcards and spaces included.

// "Kejadian pasal : 1 ayat : 1-5"
QString headingLine(const store::PassageRequest& request);

// Appends the result line of the query's current row and its CR LF: Book, "-", Chapter, ":",
// Versecount, "--", verse ("Kejadian-1:3--" and the verse), the values read in that order and
// straight into the listing. NULL reads as empty text and the separators stay. When a value
// cannot be read, nothing of the line stays and the error propagates.
//
// The listings the actions build start empty and get whole lines only, so they always end in
// CR LF and the listing's append rule comes down to "the line, then CR LF".
void appendResultLine(store::Query& query, QString& listing);

// The number shown between "Hasil pencarian" and "ayat".
QString countLabelText(int recordCount);

// "Kejadian 1:1-5"
QString lookupStatusText(const store::PassageRequest& request);

// "Hasil pencarian:kasih"
QString searchStatusText(const store::PassageRequest& request);

} // namespace listing
