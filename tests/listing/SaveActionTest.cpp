// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "SaveFixture.h"
#include "listing/PrintAction.h"
#include "listing/SaveAction.h"
#include "support/RecordingPrinter.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using listing::FileNameRules;
using listing::ListingText;
using listing::SaveEncoding;

// The name is the book, " pasal ", the chapter, " ayat ", the first verse, "-" and the last verse,
// each taken as typed, spaces and leading zeros included. Posix rules turn "/" and NUL into "_".
// Windows rules also turn backslash, colon, *, ?, quote, <, >, | and tab into "_", and keep
// letters outside ASCII.
TEST(SaveAction, ProposedFileNameIsBuiltFromTheFourPassageInputs)
{
    const struct {
        store::PassageRequest inputs;
        FileNameRules rules;
        QString expected;
    } cases[] = {
        {passage("Kejadian", "1", "1", "5"), FileNameRules::Posix, "Kejadian pasal 1 ayat 1-5"},
        {passage("", "", "", ""), FileNameRules::Posix, " pasal  ayat -"},
        {passage(" Kej ", "01", "1", ""), FileNameRules::Posix, " Kej  pasal 01 ayat 1-"},
        // A book text must not turn the name into a path.
        {passage("1/2", "3", "4", "5"), FileNameRules::Posix, "1_2 pasal 3 ayat 4-5"},
        {passage(QString("a") + QChar(0) + "b", "../x", "1", "2"), FileNameRules::Posix, "a_b pasal .._x ayat 1-2"},
        {passage("a\\b:c*d?e\"f<g>h|i", "1", "1", "2"), FileNameRules::Posix, "a\\b:c*d?e\"f<g>h|i pasal 1 ayat 1-2"},
        {passage("a\\b:c*d?e\"f<g>h|i", "1", "1", "2"), FileNameRules::Windows, "a_b_c_d_e_f_g_h_i pasal 1 ayat 1-2"},
        {passage("a/b\tc", "1", "1", "2"), FileNameRules::Windows, "a_b_c pasal 1 ayat 1-2"},
        {passage("Иов", "1", "1", "2"), FileNameRules::Windows, "Иов pasal 1 ayat 1-2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing::proposedFileName(c.inputs, c.rules), c.expected);

    // The search text plays no part in the name. This call uses the default rules.
    store::PassageRequest withSearch = passage("Kejadian", "1", "1", "5");
    withSearch.searchText = QStringLiteral("kasih");
    EXPECT_EQ(listing::proposedFileName(withSearch), QStringLiteral("Kejadian pasal 1 ayat 1-5"));
}

// The dialog is asked once, with the settings' title, the proposed name, the suffix txt and
// overwrite confirmation. The label joins the listing before writing, and the file holds the mark
// and the UTF-8 of the whole listing.
TEST(SaveAction, AcceptedSaveUsesTheWindowsDialogSettingsAndWritesListingWithLabel)
{
    SaveFixture f;
    ListingText listing(QStringLiteral("Kejadian 1:1--Pada mulanya\r\nKejadian 1:2--Bumi\r\n"));
    const QString file = f.path("Kejadian pasal 1 ayat 1-5.txt");
    // An empty string from saveTo means no exception was thrown.
    EXPECT_EQ(f.saveTo(listing, file), "");

    ASSERT_EQ(f.prompt.requests().size(), 1u);
    const platform::SaveFileRequest& asked = f.prompt.requests()[0];
    EXPECT_EQ(asked.title, QStringLiteral("TelvoranLAB SaveFile"));
    EXPECT_EQ(asked.fileName, QStringLiteral("Kejadian pasal 1 ayat 1-5"));
    EXPECT_EQ(asked.defaultSuffix, QStringLiteral("txt"));
    EXPECT_TRUE(asked.confirmOverwrite);

    EXPECT_EQ(listing.text(), QStringLiteral("Kejadian 1:1--Pada mulanya\r\nKejadian 1:2--Bumi\r\n") + label + "\r\n");
    EXPECT_EQ(readAll(file), bom + listing.text().toUtf8());
}

// A cancelled prompt makes saveListing return false before the label is appended or any file is
// created in the folder.
TEST(SaveAction, CancelChangesNothing)
{
    SaveFixture f;
    ListingText listing(QStringLiteral("Kejadian 1:1--Pada mulanya\r\n"));
    f.prompt.willCancel();
    EXPECT_FALSE(listing::saveListing(listing, f.inputs, f.settings, f.prompt));
    EXPECT_EQ(f.prompt.requests().size(), 1u);
    EXPECT_EQ(listing.text(), QStringLiteral("Kejadian 1:1--Pada mulanya\r\n"));
    EXPECT_TRUE(QDir(f.path("")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// Each case saves the whole listing after the label is appended. Where the text does not end in CR
// LF, a CR LF goes before the label and none follows it, and a lone CR is written as it is.
TEST(SaveAction, FileIsTheListingAsItStandsAfterTheLabel)
{
    const struct {
        const char* what;
        QString listing;
        QByteArray file; // after the mark
    } cases[] = {
        {"empty listing", QString(), labelLine},
        {"before any lookup: one empty line", QStringLiteral("\r\n"), "\r\n" + labelLine},
        {"last line end removed by hand", QStringLiteral("Kejadian 1:1\r\ntyped"),
         "Kejadian 1:1\r\ntyped\r\n" + label.toUtf8()},
        {"a lone line end a cut left", QStringLiteral("abc\rdef\r\n"), "abc\rdef\r\n" + labelLine},
    };
    for (const auto& c : cases) {
        SaveFixture f;
        ListingText listing(c.listing);
        const QString file = f.path("out.txt");
        EXPECT_EQ(f.saveTo(listing, file), "") << c.what;
        EXPECT_EQ(readAll(file), bom + c.file) << c.what;
    }
}

// Each save writes the whole listing rather than adding to the file, and each save or print
// appends one label. After two saves, one print and a third save, the listing has one text line
// and four labels, which makes 5 lines.
TEST(SaveAction, EverySaveAndPrintAddsALabel)
{
    SaveFixture f;
    ListingText listing(QStringLiteral("Kejadian 1:1\r\n"));
    const QString file = f.path("out.txt");
    EXPECT_EQ(f.saveTo(listing, file), "");
    EXPECT_EQ(f.saveTo(listing, file), "");
    EXPECT_EQ(readAll(file), bom + "Kejadian 1:1\r\n" + labelLine + labelLine);

    support::RecordingPrinter printer;
    listing::printListing(listing, {label, 200}, printer);
    EXPECT_EQ(f.saveTo(listing, file), "");
    EXPECT_EQ(readAll(file), bom + "Kejadian 1:1\r\n" + labelLine + labelLine + labelLine + labelLine);
    EXPECT_EQ(listing.lineCount(), 5);
}

// The 5000 old bytes are more than the new contents, so any byte left over would show after the
// label.
TEST(SaveAction, ReplacesAnExistingFileEntirely)
{
    SaveFixture f;
    const QString file = f.path("out.txt");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'o'));
    }
    ListingText listing(QStringLiteral("Kejadian 1:1\r\n"));
    EXPECT_EQ(f.saveTo(listing, file), "");
    EXPECT_EQ(readAll(file), bom + "Kejadian 1:1\r\n" + labelLine);
}
