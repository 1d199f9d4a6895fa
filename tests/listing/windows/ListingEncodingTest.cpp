// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The system character set of Windows: the ANSI code page, named "CP<number>". The Wine runner
// starts the tests in an English locale, whose ANSI code page is 1252.
#include "listing/ListingEncoding.h"
#include "support/Bytes.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(ListingEncodingOnWindows, SystemCharsetIsTheAnsiCodePage)
{
    ASSERT_EQ(GetACP(), 1252u) << "run under an English or Western European locale";
    EXPECT_EQ(listing::systemCharset(), QByteArray("CP1252"));
}

TEST(ListingEncodingOnWindows, ExactlyOnlyWhenTheCodePageHoldsEveryCharacter)
{
    const struct {
        const char* charset;
        QString text;
        std::optional<QByteArray> expected;
    } cases[] = {
        {"CP1252", QStringLiteral("Genèse 1:1\r\n"), bytes({'G', 'e', 'n', 0xE8, 's', 'e', ' ', '1', ':', '1', '\r', '\n'})},
        {"CP1252", QStringLiteral("€ – é"), bytes({0x80, ' ', 0x96, ' ', 0xE9})},
        {"CP1252", QString(), QByteArray()},
        // Best fit would make these "A" and "a": not exactly held.
        {"CP1252", QStringLiteral("Ā"), std::nullopt},
        {"CP1252", QStringLiteral("ẞ"), std::nullopt},
        {"CP1252", QStringLiteral("בראשית"), std::nullopt},
        {"CP1252", QStringLiteral("a") + QChar(0xD800), std::nullopt},
        {"CP1255", QStringLiteral("בראשית"), bytes({0xE1, 0xF8, 0xE0, 0xF9, 0xE9, 0xFA})},
        {"CP936", QStringLiteral("起初"), bytes({0xC6, 0xF0, 0xB3, 0xF5})},
        {"ISO-8859-1", QStringLiteral("a"), std::nullopt}, // not a Windows name
        {"CP99999", QStringLiteral("a"), std::nullopt},
        {"", QStringLiteral("a"), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QByteArray> actual = listing::encodeExactly(c.text, c.charset);
        EXPECT_EQ(actual, c.expected) << c.charset << " " << c.text.toStdString();
    }
}
