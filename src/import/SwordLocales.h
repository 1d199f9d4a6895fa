// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace import {

// Book names from SWORD's locales (its locales.d), whatever the source: a table is named in its
// window's language even when its text comes from elsewhere.

// The 66 book names in a SWORD locale ("de", "zh_Hant"), or nullopt when SWORD has no such
// locale. English ("en") is SWORD's own names.
std::optional<QStringList> swordBookNames(const QString& locale);
// One book's name in a locale, for books outside the 66.
QString swordBookName(const QString& locale, const QString& englishName);
// The locales SWORD found, sorted; what a user may give as --book-names.
QStringList swordLocaleNames();
// Sets SWORD's locale manager up for good. Called before SWORD makes any key: where it is built
// without ICU the manager is replaced once, and a key made before would keep the old one's
// locales, freed with it.
void settleSwordLocales();

} // namespace import
