// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "store/Query.h"
#include "store/Statement.h"

#include <QString>
#include <QStringView>

namespace support {

// The named column of the query's current row as text (NULL as empty), read as the listing
// reads it; throws StoreError for a name the result does not have.
inline QString fieldByName(store::Query& query, QStringView name)
{
    QString text;
    query.appendFieldTo(name, text);
    return text;
}

// The statement as readable text, each value shown between double quotes.
inline QString displayText(const store::Statement& statement)
{
    QString out;
    for (const auto& line : statement.lines) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        for (const auto& piece : line)
            out += piece.kind == store::StatementPiece::Kind::Sql ? piece.text
                                                                  : QLatin1Char('"') + piece.text + QLatin1Char('"');
    }
    return out;
}

} // namespace support
