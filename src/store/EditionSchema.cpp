// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "store/EditionSchema.h"

#include <QString>

namespace store {

namespace {
std::string name(QStringView column)
{
    // The column constant converted to a UTF-8 std::string, so it can be joined with the SQL text.
    return column.toString().toStdString();
}
} // namespace

std::string createEditionTableSql(std::string_view table)
{
    using namespace editionColumn;
    // Only the table name is quoted; the four column names are fixed constants put in as they are.
    return "CREATE TABLE " + quotedIdentifier(table) + " (" + name(book) + " TEXT, " + name(chapter) + " INTEGER, "
           + name(verseNumber) + " INTEGER, " + name(text) + " TEXT)";
}

std::string insertEditionRowSql(std::string_view table)
{
    using namespace editionColumn;
    return "INSERT INTO " + quotedIdentifier(table) + " (" + name(book) + ", " + name(chapter) + ", " + name(verseNumber)
           + ", " + name(text) + ") VALUES (?, ?, ?, ?)";
}

// Each double quote is doubled and the whole is wrapped in quotes: ab"c gives "ab""c", and an
// empty name gives "".
std::string quotedIdentifier(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

} // namespace store
