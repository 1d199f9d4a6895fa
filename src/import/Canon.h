// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace import {

// The 66 books of the Protestant canon, Genesis to Revelation: the books every edition table
// holds, in the order its rows follow.
struct CanonBook {
    const char* osisId;      // OSIS and SWORD: "Gen"
    const char* usfmCode;    // USFM \id: "GEN"
    const char* englishName; // SWORD's own English name: "Genesis"
};

inline constexpr int canonBookCount = 66;
extern const std::array<CanonBook, canonBookCount> canonBooks;

// Index 0..65 of a book by its OSIS id or USFM code, or -1 for any other book (deuterocanonical
// books, front matter, glossaries).
int canonIndexOfOsisId(QStringView osisId);
int canonIndexOfUsfmCode(QStringView code);

// True for any book name an OSIS text may use: the 66 and the deuterocanonical and other books
// SWORD's versifications know ("Tob", "1Macc", "PrMan").
bool isKnownOsisBook(QStringView osisId);

} // namespace import
