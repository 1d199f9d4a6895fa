// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/EditionTables.h"

#include "store/EditionCatalogue.h"

#include <QRegularExpression>
#include <QStringList>

namespace import {

namespace {

// The table names from store::editionCatalogue, in catalogue order, built once on the first call
// and shared by isEditionTable and editionTableList.
const QStringList& editionTables()
{
    static const QStringList tables = [] {
        QStringList names;
        for (const store::Edition& edition : store::editionCatalogue)
            names << edition.table.toString();
        return names;
    }();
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
    // One leading letter or underscore plus up to 63 more, so at most 64 characters; "2col" and
    // "a-b" do not match.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    // Names beginning with sqlite_ in any letter case are refused as well, since SQLite keeps that
    // prefix for its own tables.
    return plain.match(name).hasMatch() && !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

} // namespace import
