// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/ResultTexts.h"

namespace listing {

namespace {
const QString headingChapter = QStringLiteral(" pasal : ");
const QString headingVerses = QStringLiteral(" ayat : ");
const QString searchStatusPrefix = QStringLiteral("Hasil pencarian:");
} // namespace

QString headingLine(const store::PassageRequest& request)
{
    return request.cari_kitab + headingChapter + request.cari_pasal + headingVerses + request.cari_ayt2 + QLatin1Char('-')
           + request.cari_ayt3;
}

void appendResultLines(store::Query& query, QString& listing, const std::function<void(int)>& firstRowsetIn)
{
    static constexpr store::Query::LineField line[] = {
        {u"Book", u"-"},
        {u"Chapter", u":"},
        {u"Versecount", u"--"},
        {u"verse", u"\r\n"},
    };
    query.appendLines(line, listing, firstRowsetIn);
}

QString countLabelText(int recordCount)
{
    return QString::number(recordCount);
}

QString lookupStatusText(const store::PassageRequest& request)
{
    return request.cari_kitab + QLatin1Char(' ') + request.cari_pasal + QLatin1Char(':') + request.cari_ayt2
           + QLatin1Char('-') + request.cari_ayt3;
}

QString searchStatusText(const store::PassageRequest& request)
{
    return searchStatusPrefix + request.cari_ayt;
}

} // namespace listing
