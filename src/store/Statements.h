// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "store/Statement.h"

#include <QString>

namespace store {

// The five inputs of a reading window, exactly as typed.
struct PassageRequest {
    QString cari_ayt;   // search text (Edit1)
    QString cari_kitab; // book (Edit2)
    QString cari_pasal; // chapter (Edit3)
    QString cari_ayt2;  // first verse (Edit4)
    QString cari_ayt3;  // last verse (Edit5)
};

enum class BookMatch { Exact, Contains };

Statement passageLookupStatement(const QString& editionTable, BookMatch match, const PassageRequest& request);
Statement verseSearchStatement(const QString& editionTable, const PassageRequest& request);

} // namespace store
