// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The system character set of a POSIX system: iconv's names, the user's locale.
#include "listing/ScopedLocale.h"
#include "listing/ListingEncoding.h"
#include "support/Bytes.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using listing::SaveEncoding;

// Each case gives a character set name, a text, and the bytes encodeExactly must return. It must
// return nullopt when any character has no exact form in that set, when the text holds a lone
// surrogate, or when the name is unknown or empty.
TEST(ListingEncoding, ExactlyOnlyWhenTheSetHoldsEveryCharacter)
{
    const struct {
        const char* charset;
        QString text;
        std::optional<QByteArray> expected;
    } cases[] = {
        {"ISO-8859-1", QStringLiteral("Genèse 1:1\r\n"),
         bytes({'G', 'e', 'n', 0xE8, 's', 'e', ' ', '1', ':', '1', '\r', '\n'})},
        {"ISO-8859-1", QStringLiteral("what?"), QByteArray("what?")},
        {"ISO-8859-1", QStringLiteral("€"), std::nullopt},
        {"CP1252", QStringLiteral("€ – é"), bytes({0x80, ' ', 0x96, ' ', 0xE9})},
        {"CP1252", QStringLiteral("ẞ"), std::nullopt},
        {"ANSI_X3.4-1968", QStringLiteral("Kejadian 1:1"), QByteArray("Kejadian 1:1")},
        {"ANSI_X3.4-1968", QStringLiteral("é"), std::nullopt},
        {"ISO-8859-8", QStringLiteral("בראשית"), bytes({0xE1, 0xF8, 0xE0, 0xF9, 0xE9, 0xFA})},
        {"GB18030", QStringLiteral("起初"), bytes({0xC6, 0xF0, 0xB3, 0xF5})},
        {"ISO-8859-1", QStringLiteral("a") + QChar(0xD800), std::nullopt},
        {"GB18030", QStringLiteral("a") + QChar(0xD800), std::nullopt}, // it holds U+FFFD, not the surrogate
        {"NO-SUCH-CHARSET", QStringLiteral("a"), std::nullopt},
        {"", QStringLiteral("a"), std::nullopt},
    };
    for (const auto& c : cases) {
        // Comparing the whole optional checks both that a result exists and that its bytes match.
        const std::optional<QByteArray> actual = listing::encodeExactly(c.text, c.charset);
        // The loop gives no case index, so the set name and text are streamed to show which case
        // failed.
        EXPECT_EQ(actual, c.expected) << c.charset << " " << c.text.toStdString();
    }
}

// encodeListing takes the character set as an argument, so these cases do not depend on the
// machine's locale.
TEST(ListingEncoding, DefaultSaveNeverLosesALetter)
{
    // The French text is expected to fit ISO-8859-1, since its expected bytes are toLatin1. The
    // Hebrew text below does not fit, so it falls back to the mark plus UTF-8.
    const QString french = QStringLiteral("Genèse 1:1--Au commencement\r\nLabel\r\n");
    const QString hebrew = QStringLiteral("בראשית 1:1--בראשית ברא\r\nLabel\r\n");
    const struct {
        const char* what;
        QString text;
        SaveEncoding encoding;
        QByteArray charset;
        QByteArray expected;
    } cases[] = {
        {"held by the set: the set, no mark", french, SaveEncoding::SystemDefault, "ISO-8859-1", french.toLatin1()},
        {"not held: UTF-8 with its mark", hebrew, SaveEncoding::SystemDefault, "ISO-8859-1", bom + hebrew.toUtf8()},
        {"UTF-8 system set: with the mark", french, SaveEncoding::SystemDefault, "UTF-8", bom + french.toUtf8()},
        {"unknown set: UTF-8 with its mark", french, SaveEncoding::SystemDefault, "NO-SUCH-CHARSET", bom + french.toUtf8()},
        {"UTF-8 window ignores the system set", french, SaveEncoding::Utf8, "ISO-8859-1", bom + french.toUtf8()},
    };
    // With SystemDefault, the set's bytes are written without a mark only when the set holds every
    // character and is not UTF-8. Every other case, and any Utf8 window, is UTF-8 with the mark.
    for (const auto& c : cases)
        EXPECT_EQ(listing::encodeListing(c.text, c.encoding, c.charset), c.expected) << c.what;
}

// Each ScopedLocale lives only inside its braces, so each block asks systemCharset under exactly
// one locale.
TEST(ListingEncoding, SystemCharsetFollowsTheUsersLocale)
{
    {
        ScopedLocale latin1("en_US", "ISO-8859-1");
        EXPECT_EQ(listing::systemCharset(), QByteArray("ISO-8859-1"));
    }
    {
        ScopedLocale utf8("C.UTF-8");
        EXPECT_EQ(listing::systemCharset(), QByteArray("UTF-8"));
    }
    {
        ScopedLocale plain("C");
        // The expected name is compared as the full string, so systemCharset must return this
        // exact form.
        EXPECT_EQ(listing::systemCharset(), QByteArray("ANSI_X3.4-1968"));
    }
}
