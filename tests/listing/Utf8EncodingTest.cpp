// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The one UTF-8 encoder, at each boundary where a sequence grows a byte, into both kinds of
// byte string it serves; Qt's own encoder is the reference for every scalar value.
#include "listing/Utf8Encoding.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace {

TEST(Utf8Encoding, CodePointsAtEachSequenceLengthMatchQtsEncoding)
{
    const char32_t codePoints[] = {
        0x00,    0x41,    0x7F,                                     // one byte
        0x80,    0xE9,    0x5D0,    0x7FF,                          // two: é, Hebrew alef
        0x800,   0x905,   0x0F40,   0x4E16, 0xFEFF, 0xFFFD, 0xFFFF, // three: Devanagari, Tibetan, CJK
        0x10000, 0x1F600, 0x10FFFF,                                 // four
    };
    for (const char32_t c : codePoints) {
        // Behind a letter: Qt takes a leading U+FEFF for a byte order mark and drops it.
        const char32_t withLetter[] = {U'a', c};
        const QByteArray expected = QString::fromUcs4(withLetter, 2).toUtf8().mid(1);
        QByteArray bytes("x");
        listing::appendCodePointAsUtf8(bytes, c);
        EXPECT_EQ(bytes, "x" + expected) << std::hex << static_cast<unsigned>(c);
        std::string text("x");
        listing::appendCodePointAsUtf8(text, c);
        EXPECT_EQ(text, "x" + expected.toStdString()) << std::hex << static_cast<unsigned>(c);
    }
}

TEST(Utf8Encoding, TextKeepsPairsAndReplacesLoneSurrogates)
{
    const QString tibetanAndEmoji = QString::fromUtf8("\xE0\xBD\x80 \xF0\x9F\x98\x80");
    EXPECT_EQ(listing::utf8Bytes(tibetanAndEmoji), tibetanAndEmoji.toUtf8());
    EXPECT_EQ(listing::utf8Bytes(QString(QChar(0xDE00)) + QChar(0xD83D)), QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD"));
}

} // namespace
