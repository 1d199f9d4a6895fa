#include "listing/ResultTexts.h"

namespace listing {

namespace {
const QString headingChapter = QStringLiteral(" pasal : ");
const QString headingVerses = QStringLiteral(" ayat : ");
const QString searchStatusPrefix = QStringLiteral("Hasil pencarian:");
} // namespace

QString headingLine(const store::PassageRequest& request)
{
    return request.cari_kitab + headingChapter + request.cari_pasal + headingVerses + request.cari_ayt2
        + QLatin1Char('-') + request.cari_ayt3;
}

QString resultLine(QStringView book, QStringView chapter, QStringView versecount, QStringView verse)
{
    QString line;
    line.reserve(book.size() + chapter.size() + versecount.size() + verse.size() + 4);
    line += book;
    line += QLatin1Char('-');
    line += chapter;
    line += QLatin1Char(':');
    line += versecount;
    line += QLatin1String("--");
    line += verse;
    return line;
}

QString countLabelText(int recordCount) { return QString::number(recordCount); }

QString lookupStatusText(const store::PassageRequest& request)
{
    return request.cari_kitab + QLatin1Char(' ') + request.cari_pasal + QLatin1Char(':') + request.cari_ayt2
        + QLatin1Char('-') + request.cari_ayt3;
}

QString searchStatusText(const store::PassageRequest& request) { return searchStatusPrefix + request.cari_ayt; }

} // namespace listing
