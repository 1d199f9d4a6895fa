// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QLatin1String>
#include <QStringView>

#include <initializer_list>

namespace import {

// Whether an element or marker name of a source's markup is one of the given ASCII names.
inline bool isOneOf(QStringView name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// The same, against a table of names (the USFM reader's marker tables).
template <typename Names>
bool isOneOf(QStringView name, const Names& names)
{
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

} // namespace import
