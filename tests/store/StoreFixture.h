// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "support/QtPrint.h"

#include "store/Connection.h"
#include "store/Query.h"
#include "store/Statements.h"

#include <QStringList>

#include <string>

// Runs an SQL script against a database file, creating it when needed.
void execScript(const std::string& path, const std::string& sql);

// Reads the whole result of an open query as "Book-Chapter:Versecount" keys.
QStringList readKeys(store::Query& query);

// The message of the StoreError that f throws, or "" when it throws none.
template <typename F>
std::string errorOf(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

std::string fileBytes(const std::string& path);
