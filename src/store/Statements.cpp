// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "store/Statements.h"

namespace store {

namespace {
using Kind = StatementPiece::Kind;

StatementPiece sql(const QString& text)
{
    return {Kind::Sql, text};
}
StatementPiece value(const QString& text)
{
    return {Kind::Value, text};
}
StatementPiece valueOrColumn(const QString& text)
{
    return {Kind::ValueOrColumn, text};
}
} // namespace

Statement passageLookupStatement(const QString& editionTable, BookMatch match, const PassageRequest& request)
{
    const StatementPiece book = match == BookMatch::Exact ? valueOrColumn(request.cari_kitab)
                                                          : value(QLatin1Char('%') + request.cari_kitab + QLatin1Char('%'));
    Statement s;
    s.table = editionTable;
    s.lines = {
        {sql(QStringLiteral("SELECT * FROM ") + editionTable + QStringLiteral(" WHERE Book LIKE ")), book},
        {sql(QStringLiteral("AND Chapter LIKE ")), valueOrColumn(request.cari_pasal)},
        {sql(QStringLiteral("AND Versecount BETWEEN ")), valueOrColumn(request.cari_ayt2)},
        {sql(QStringLiteral("AND ")), valueOrColumn(request.cari_ayt3)},
    };
    return s;
}

Statement verseSearchStatement(const QString& editionTable, const PassageRequest& request)
{
    Statement s;
    s.table = editionTable;
    s.lines = {
        {sql(QStringLiteral("SELECT * FROM ") + editionTable + QStringLiteral(" WHERE verse LIKE ")),
         value(QLatin1Char('%') + request.cari_ayt + QLatin1Char('%'))},
    };
    return s;
}

} // namespace store
