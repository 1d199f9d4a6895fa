// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/ResultTexts.h"

#include "store/EditionSchema.h"

namespace listing {

namespace {
// The spaces inside these labels are part of the heading: "Kejadian" + " pasal : " + "1" gives
// "Kejadian pasal : 1", with nothing trimmed from the typed inputs.
const QString headingChapter = QStringLiteral(" pasal : ");
const QString headingVerses = QStringLiteral(" ayat : ");
const QString searchStatusPrefix = QStringLiteral("Hasil pencarian:");
} // namespace

QString headingLine(const store::PassageRequest& request)
{
    // Parts are joined as they are, so empty inputs still keep every label and the dash: book
    // "Kejadian", chapter "1", verses "1" and "5" give "Kejadian pasal : 1 ayat : 1-5".
    return request.book + headingChapter + request.chapter + headingVerses + request.firstVerse + QLatin1Char('-')
           + request.lastVerse;
}

void appendResultLines(store::Query& query, QString& listing, const std::function<void(int)>& firstRowsetIn,
                       const std::function<qsizetype(QStringView)>& rowsetWritten)
{
    // Each column is followed by its separator, in this order; the verse text's CR LF ends every
    // row's line.
    static constexpr store::Query::LineField line[] = {
        {store::editionColumn::book, u"-"},
        {store::editionColumn::chapter, u":"},
        {store::editionColumn::verseNumber, u"--"},
        {store::editionColumn::text, u"\r\n"},
    };
    query.appendLines(line, listing, firstRowsetIn, rowsetWritten);
}

QString countLabelText(int recordCount)
{
    // Plain decimal with no grouping: 1234 gives "1234".
    return QString::number(recordCount);
}

QString lookupStatusText(const store::PassageRequest& request)
{
    return request.book + QLatin1Char(' ') + request.chapter + QLatin1Char(':') + request.firstVerse + QLatin1Char('-')
           + request.lastVerse;
}

QString searchStatusText(const store::PassageRequest& request)
{
    // No space follows the colon, so "kasih" gives "Hasil pencarian:kasih".
    return searchStatusPrefix + request.searchText;
}

} // namespace listing
