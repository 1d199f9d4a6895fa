// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <vector>

namespace store {

// A statement as lines of pieces. Typed text never becomes SQL text: a Value is always bound,
// and a ValueOrColumn is bound too unless it names a column of the queried table, in which
// case that column's own identifier stands in its place (the way SQLite reads a double-quoted
// token that names a column).
struct StatementPiece {
    enum class Kind { Sql, Value, ValueOrColumn };
    Kind kind = Kind::Sql;
    QString text;
};

struct Statement {
    std::vector<std::vector<StatementPiece>> lines;
    // The table whose columns a ValueOrColumn piece may name.
    QString table;
};

} // namespace store
