// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "store/Statements.h"

#include "store/EditionSchema.h"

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
// A piece that the statement binds, unless its text names a column of the statement's table.
// Either way, typed text can never add SQL of its own.
StatementPiece valueOrColumn(const QString& text)
{
    return {Kind::ValueOrColumn, text};
}
QString column(QStringView name)
{
    return name.toString();
}
} // namespace

// With Exact, the typed book may still stand for a column. With Contains, it becomes a bound LIKE
// pattern, so typed "Gen" becomes "%Gen%" and matches any book name containing it. Chapter and
// both verses go in as ValueOrColumn pieces.
Statement passageLookupStatement(const QString& editionTable, BookMatch match, const PassageRequest& request)
{
    const StatementPiece book = match == BookMatch::Exact ? valueOrColumn(request.book)
                                                          : value(QLatin1Char('%') + request.book + QLatin1Char('%'));
    Statement s;
    s.table = editionTable;
    // Each inner list is one line. The fourth line supplies the upper end of the BETWEEN, so the
    // lines must keep this order.
    s.lines = {
        {sql(QStringLiteral("SELECT * FROM ") + editionTable + QStringLiteral(" WHERE ") + column(editionColumn::book)
             + QStringLiteral(" LIKE ")),
         book},
        {sql(QStringLiteral("AND ") + column(editionColumn::chapter) + QStringLiteral(" LIKE ")),
         valueOrColumn(request.chapter)},
        {sql(QStringLiteral("AND ") + column(editionColumn::verseNumber) + QStringLiteral(" BETWEEN ")),
         valueOrColumn(request.firstVerse)},
        {sql(QStringLiteral("AND ")), valueOrColumn(request.lastVerse)},
    };
    return s;
}

// The search words are always bound, wrapped in % so that LIKE finds them anywhere in a verse's
// text.
Statement verseSearchStatement(const QString& editionTable, const PassageRequest& request)
{
    Statement s;
    s.table = editionTable;
    s.lines = {
        {sql(QStringLiteral("SELECT * FROM ") + editionTable + QStringLiteral(" WHERE ") + column(editionColumn::text)
             + QStringLiteral(" LIKE ")),
         value(QLatin1Char('%') + request.searchText + QLatin1Char('%'))},
    };
    return s;
}

} // namespace store
