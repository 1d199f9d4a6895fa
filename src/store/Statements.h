// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "store/Statement.h"

#include <QString>

namespace store {

// The five inputs of a reading window, exactly as typed.
struct PassageRequest {
    QString searchText; // the words a verse search looks for
    QString book;
    QString chapter;
    QString firstVerse;
    QString lastVerse;
};

enum class BookMatch { Exact, Contains };

Statement passageLookupStatement(const QString& editionTable, BookMatch match, const PassageRequest& request);
Statement verseSearchStatement(const QString& editionTable, const PassageRequest& request);

} // namespace store
