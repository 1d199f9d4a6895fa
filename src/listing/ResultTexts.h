#pragma once

#include "store/Statements.h"

#include <QString>
#include <QStringView>

namespace listing {

// The lines and label texts that a passage lookup or a verse search writes. Inputs appear
// exactly as typed, wildcards and spaces included.

// "Kejadian pasal : 1 ayat : 1-5"
QString headingLine(const store::PassageRequest& request);

// "Kejadian-1:3--" and the verse; a NULL value arrives as empty text and the separators stay.
QString resultLine(QStringView book, QStringView chapter, QStringView versecount, QStringView verse);

// The number shown between "Hasil pencarian" and "ayat".
QString countLabelText(int recordCount);

// "Kejadian 1:1-5"
QString lookupStatusText(const store::PassageRequest& request);

// "Hasil pencarian:kasih"
QString searchStatusText(const store::PassageRequest& request);

} // namespace listing
