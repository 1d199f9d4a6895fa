// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// A one-row edition table and a passage lookup on it, for the connection tests.
#include "StoreFixture.h"

#include "store/EditionSchema.h"

#include <QStringList>

#include <string>

inline const std::string kBibleTable
    = store::createEditionTableSql("bible") + ";INSERT INTO bible VALUES ('Kejadian', 1, 1, 'Pada mulanya');";

inline store::PassageRequest genesis11()
{
    return {QStringLiteral("mula"), QStringLiteral("Kejadian"), QStringLiteral("1"), QStringLiteral("1"),
            QStringLiteral("5")};
}

// Runs a passage lookup and returns the error message, or "" with the rows read.
inline std::string lookup(store::Connection& connection, QStringList* keys = nullptr,
                          const QString& table = QStringLiteral("bible"))
{
    store::Query query(connection);
    query.setStatement(store::passageLookupStatement(table, store::BookMatch::Exact, genesis11()));
    return errorOf([&] {
        query.open();
        const QStringList read = readKeys(query);
        if (keys)
            *keys = read;
        query.close();
    });
}
