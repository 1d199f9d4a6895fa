// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "store/EditionSchema.h"

namespace store {

std::string createEditionTableSql(std::string_view table)
{
    return "CREATE TABLE " + quotedIdentifier(table) + " (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT)";
}

std::string insertEditionRowSql(std::string_view table)
{
    return "INSERT INTO " + quotedIdentifier(table) + " (Book, Chapter, Versecount, verse) VALUES (?, ?, ?, ?)";
}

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
