// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QLatin1String>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <utility>

namespace import {

// Every tag of every verse is held against these names: the first character settles most
// comparisons without measuring the name it is held against.
inline bool isNamed(QStringView name, const char* n)
{
    if (name.isEmpty())
        return *n == '\0';
    return name.front().unicode() == static_cast<unsigned char>(*n) && name == QLatin1String(n);
}

// A name held against one literal, inline: the literal's length is known when compiling, so most
// comparisons end at the length or the first character.
template <std::size_t Size>
bool isLiteralName(QStringView name, const char (&literal)[Size])
{
    if (name.size() != static_cast<qsizetype>(Size - 1))
        return false;
    for (std::size_t i = 0; i + 1 < Size; ++i)
        if (name[static_cast<qsizetype>(i)].unicode() != static_cast<unsigned char>(literal[i]))
            return false;
    return true;
}

// Whether an element or marker name of a source's markup is one of the given ASCII names.
template <std::size_t... Sizes>
bool isOneOf(QStringView name, const char (&... names)[Sizes])
{
    return (isLiteralName(name, names) || ...);
}

// The same, against a table of names (the USFM reader's marker tables).
template <typename Names>
bool isOneOf(QStringView name, const Names& names)
{
    for (const char* n : names)
        if (isNamed(name, n))
            return true;
    return false;
}

// The character an XML character reference names: "amp", "lt", "gt", "quot", "apos", "#233" or
// "#xE9"; nullopt for anything else.
inline std::optional<char32_t> xmlCharacterReference(QStringView name)
{
    static constexpr std::pair<const char*, char32_t> named[]
        = {{"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}};
    for (const auto& [n, c] : named)
        if (name == QLatin1String(n))
            return c;
    if (name.size() < 2 || name[0] != QLatin1Char('#'))
        return std::nullopt;
    const bool hex = name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X');
    bool ok = false;
    const uint value = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return static_cast<char32_t>(value);
}

} // namespace import
