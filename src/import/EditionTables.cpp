#include "import/EditionTables.h"

#include <QRegularExpression>
#include <QStringList>

namespace import {

namespace {

const QStringList& editionTables()
{
    static const QStringList tables = {
        QStringLiteral("bible"),           QStringLiteral("bible_hindi"),        QStringLiteral("bible_china"),
        QStringLiteral("bible_french"),    QStringLiteral("bible_italia"),       QStringLiteral("bible_belanda"),
        QStringLiteral("bible_verses_ckjv_sds"), QStringLiteral("bible_jerman"), QStringLiteral("bible_spanyol"),
        QStringLiteral("bible_portugis"),  QStringLiteral("bible_vietnam"),      QStringLiteral("bible_indonesia_tm"),
        QStringLiteral("bible_indonesia_tb"), QStringLiteral("bible_rusia"),     QStringLiteral("bible_arab"),
        QStringLiteral("bible_afri"),      QStringLiteral("bible_bengali"),      QStringLiteral("bible_tibetan"),
        QStringLiteral("bible_cekoslowakia"), QStringLiteral("bible_persian"),   QStringLiteral("bible_finland"),
        QStringLiteral("bible_gujarati"),  QStringLiteral("bible_hausa"),        QStringLiteral("bible_ibrani"),
        QStringLiteral("bible_haiti"),     QStringLiteral("bible_hungaria"),
    };
    return tables;
}

} // namespace

bool isEditionTable(const QString& name)
{
    return editionTables().contains(name);
}

QString editionTableList()
{
    return editionTables().join(QStringLiteral(", "));
}

bool isPlainTableName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return plain.match(name).hasMatch() && !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

} // namespace import
