// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QStringView>

#include <string>
#include <string_view>

namespace store {

// The four columns of every edition table, in their order. Names are matched without regard
// to letter case, as the engine does.
namespace editionColumn {
inline constexpr QStringView book = u"Book";
inline constexpr QStringView chapter = u"Chapter";
inline constexpr QStringView verseNumber = u"Versecount"; // the verse's number
inline constexpr QStringView text = u"verse";             // the verse's text
} // namespace editionColumn

// Makes an edition table. Chapter and Versecount are INTEGER, so that a verse range compares
// numbers, not text.
std::string createEditionTableSql(std::string_view table);
// Inserts one row; binds Book, Chapter, Versecount and verse, in that order.
std::string insertEditionRowSql(std::string_view table);

// A name as SQL text takes it whatever it holds: in double quotes, each quote doubled.
std::string quotedIdentifier(std::string_view name);

} // namespace store
