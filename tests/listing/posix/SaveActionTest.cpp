// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Saving under a POSIX system: the character set of the user's locale, and real write errors.
#include "listing/SaveFixture.h"
#include "listing/ScopedLocale.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using listing::ListingText;
using listing::SaveEncoding;

// Under a Latin-1 locale, the French listing fits the set and is written as plain Latin-1 with no
// mark. The Hebrew listing does not fit, so its whole file becomes UTF-8 with the mark.
TEST(SaveAction, DefaultEncodingWritesTheLocalesSetOnlyWhenItHoldsEverything)
{
    ScopedLocale latin1("en_US", "ISO-8859-1");
    SaveFixture f;
    f.settings.encoding = SaveEncoding::SystemDefault;
    f.settings.outputLabel = QStringLiteral("TelvoranLAB Alkitab B.Perancis");

    ListingText french(QStringLiteral("Genèse 1:1--Au commencement, Dieu créa\r\n"));
    EXPECT_EQ(f.saveTo(french, f.path("fr.txt")), "");
    // french.text() is read after saveTo has appended the label line, so this expectation covers
    // the label's bytes too.
    EXPECT_EQ(readAll(f.path("fr.txt")), french.text().toLatin1());
    EXPECT_FALSE(readAll(f.path("fr.txt")).startsWith(bom));

    ListingText hebrew(QStringLiteral("Genèse 1:1--בְּרֵאשִׁית בָּרָא\r\n"));
    EXPECT_EQ(f.saveTo(hebrew, f.path("he.txt")), "");
    EXPECT_EQ(readAll(f.path("he.txt")), bom + hebrew.text().toUtf8());
}

TEST(SaveAction, DefaultEncodingUnderAUtf8LocaleIsUtf8WithItsMark)
{
    ScopedLocale utf8("C.UTF-8");
    SaveFixture f;
    f.settings.encoding = SaveEncoding::SystemDefault;
    ListingText listing(QStringLiteral("Kejadian 1:1\r\n"));
    EXPECT_EQ(f.saveTo(listing, f.path("out.txt")), "");
    // Under a UTF-8 locale even a plain-ASCII listing gets the mark, followed by the fixture's
    // label line.
    EXPECT_EQ(readAll(f.path("out.txt")), bom + "Kejadian 1:1\r\n" + labelLine);
}

// saveTo returns the error text instead of throwing, and the label is appended to the listing
// whether or not the write succeeds.
TEST(SaveAction, WriteErrorsKeepTheLabelInTheListing)
{
    SaveFixture f;
    const struct {
        QString path;
        std::string error;
    } cases[] = {
        {f.path("missing/out.txt"),
         "Cannot create file \"" + f.dir.file("missing/out.txt") + "\". " + std::strerror(ENOENT)},
        {QStringLiteral("/dev/full"), std::string("Stream write error: ") + std::strerror(ENOSPC)},
    };
    for (const auto& c : cases) {
        // A fresh listing per case keeps the label from being appended twice.
        ListingText listing(QStringLiteral("Kejadian 1:1\r\n"));
        EXPECT_EQ(f.saveTo(listing, c.path), c.error);
        EXPECT_EQ(listing.text(), QStringLiteral("Kejadian 1:1\r\n") + label + "\r\n");
    }
}
