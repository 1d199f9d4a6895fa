// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/ResultTexts.h"

#include "store/EditionSchema.h"

namespace listing {

namespace {
const QString headingChapter = QStringLiteral(" pasal : ");
const QString headingVerses = QStringLiteral(" ayat : ");
const QString searchStatusPrefix = QStringLiteral("Hasil pencarian:");
} // namespace

QString headingLine(const store::PassageRequest& request)
{
    return request.book + headingChapter + request.chapter + headingVerses + request.firstVerse + QLatin1Char('-')
           + request.lastVerse;
}

void appendResultLine(store::Query& query, QString& listing)
{
    const qsizetype start = listing.size();
    try {
        query.appendFieldTo(store::editionColumn::book, listing);
        listing += u'-';
        query.appendFieldTo(store::editionColumn::chapter, listing);
        listing += u':';
        query.appendFieldTo(store::editionColumn::verseNumber, listing);
        listing += u"--";
        query.appendFieldTo(store::editionColumn::text, listing);
        listing += u"\r\n";
    } catch (...) {
        listing.truncate(start);
        throw;
    }
}

QString countLabelText(int recordCount)
{
    return QString::number(recordCount);
}

QString lookupStatusText(const store::PassageRequest& request)
{
    return request.book + QLatin1Char(' ') + request.chapter + QLatin1Char(':') + request.firstVerse + QLatin1Char('-')
           + request.lastVerse;
}

QString searchStatusText(const store::PassageRequest& request)
{
    return searchStatusPrefix + request.searchText;
}

} // namespace listing
