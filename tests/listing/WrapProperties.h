// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// What every wrapping must satisfy, checked piece by piece against the original text. Shared
// by the property test and the fuzz target.

#include <QString>
#include <QStringView>

#include <string>

namespace listing_test {

// Empty when `wrapped` is a correct wrapping of `original` under `limit` (at least 1);
// otherwise what is wrong and where.
inline std::string wrapViolation(QStringView original, int limit, QStringView wrapped)
{
    const qsizetype n = original.size();
    const QStringView crlf = u"\r\n";
    qsizetype i = 0; // start of the next piece in the original
    qsizetype j = 0; // the same place in the wrapped text
    auto where = [&] { return " (original unit " + std::to_string(i) + ", wrapped unit " + std::to_string(j) + ")"; };

    while (true) {
        if (n - i <= limit) {
            // The rest fits: it is the last piece, unchanged and without an added line break.
            if (wrapped.mid(j) == original.mid(i))
                return {};
            if (wrapped.mid(j).startsWith(original.mid(i)))
                return "line break added after the last piece" + where();
            return "the last piece differs from the rest of the original" + where();
        }

        // A cut is due. After the last space within reach when there is one, else hard.
        const QStringView reach = original.mid(i, limit);
        const qsizetype space = reach.lastIndexOf(u' ');
        qsizetype piece = 0;
        if (space >= 0) {
            piece = space + 1;
        } else {
            piece = limit;
            if (original[i + limit - 1].isHighSurrogate() && original[i + limit].isLowSurrogate())
                piece = limit == 1 ? 2 : limit - 1; // never split a pair
        }
        const bool wholePair = limit == 1 && piece == 2;
        if (piece > limit && !wholePair)
            return "piece longer than the limit" + where();

        const QStringView got = wrapped.mid(j, piece);
        if (got != original.mid(i, piece)) {
            const qsizetype gotBreak = wrapped.mid(j).indexOf(crlf);
            if (space >= 0 && gotBreak >= 0 && gotBreak < piece)
                return "cut before the last space within reach" + where();
            return "text differs from the original, or the cut is not after the last space within reach" + where();
        }
        i += piece;
        j += piece;
        if (i == n) {
            if (j == wrapped.size())
                return {};
            return "text added after the end of the original" + where();
        }
        if (wrapped.mid(j, 2) != crlf) {
            if (space >= 0)
                return "no line break after the last space within reach" + where();
            return "no line break at a hard cut" + where();
        }
        j += 2;
    }
}

} // namespace listing_test
