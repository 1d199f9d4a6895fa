// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/ListingEncoding.h"
#include "support/Bytes.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using listing::SaveEncoding;

// Each case expects the mark followed by the UTF-8 bytes of the text. CR and LF pass through
// unchanged, and a surrogate that does not pair with the unit next to it becomes EF BF BD.
TEST(ListingEncoding, Utf8FormIsMarkThenUtf8WithLoneSurrogatesReplaced)
{
    const struct {
        const char* what;
        QString text;
        QByteArray body;
    } cases[] = {
        {"empty", QString(), QByteArray()},
        {"ASCII and line ends kept", QStringLiteral("a\r\nb\r"), "a\r\nb\r"},
        {"two bytes", QStringLiteral("é"), bytes({0xC3, 0xA9})},
        {"three bytes", QStringLiteral("€ב"), bytes({0xE2, 0x82, 0xAC, 0xD7, 0x91})},
        {"pair is one 4-byte sequence", QString::fromUcs4(U"\U0001F600"), bytes({0xF0, 0x9F, 0x98, 0x80})},
        {"lone high surrogate at the end", QStringLiteral("a") + QChar(0xD83D), bytes({'a', 0xEF, 0xBF, 0xBD})},
        {"lone low surrogate", QString(QChar(0xDE00)) + QStringLiteral("b"), bytes({0xEF, 0xBF, 0xBD, 'b'})},
        {"high then high then low", QString(QChar(0xD83D)) + QString::fromUcs4(U"\U0001F600"),
         bytes({0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80})},
        {"low before high is two lone ones", QString(QChar(0xDE00)) + QChar(0xD83D),
         bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},
    };
    // For "high then high then low", the first U+D83D is followed by another high surrogate, so it
    // alone turns into EF BF BD. The pair that remains becomes F0 9F 98 80.
    for (const auto& c : cases)
        EXPECT_EQ(listing::utf8WithByteOrderMark(c.text), bom + c.body) << c.what;
}
