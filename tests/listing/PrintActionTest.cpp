// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/PrintAction.h"
#include "support/RecordingPrinter.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;
using listing::ListingText;
using support::RecordingPrinter;

namespace {

// The label given to printListing, which is both drawn and appended to the listing.
const QString label = QStringLiteral("TelvoranLAB Alkitab B.Indonesia");
const std::string labelText = label.toStdString();

// Page 4800 x 6600 device pixels, lines 50 high.
Calls printed(ListingText& listing, int margin = 200, RecordingPrinter::Fault fault = RecordingPrinter::Fault::None)
{
    // The printer records its calls as strings. With line height 50, rows go down the page 50
    // units apart.
    RecordingPrinter printer(QSize(4800, 6600), 50, fault);
    listing::printListing(listing, {label, margin}, printer);
    return printer.calls();
}

// The full call sequence of a successful job around the given text calls. The frame is inset by
// the margin on every side, so margin 200 gives frame 200 200 4600 6400.
Calls around(const Calls& lines, int margin = 200)
{
    const std::string m = std::to_string(margin);
    Calls calls{"open", "beginJob \"\"", "brush clear"};
    calls.insert(calls.end(), lines.begin(), lines.end());
    calls.insert(calls.end(),
                 {"brush black",
                  "frame " + m + " " + m + " " + std::to_string(4800 - margin) + " " + std::to_string(6600 - margin),
                  "endJob"});
    return calls;
}

} // namespace

TEST(PrintAction, ThreeLinesThenTheLabelUnderEachOtherThenTheFrame)
{
    ListingText listing(QStringLiteral("Kejadian 1:1\r\nKejadian 1:2\r\nKejadian 1:3\r\n"));
    EXPECT_EQ(printed(listing), around({"textOut 200 200 Kejadian 1:1", "textOut 200 250 Kejadian 1:2",
                                        "textOut 200 300 Kejadian 1:3", "textOut 200 350 " + labelText}));
    EXPECT_EQ(listing.lineCount(), 4);
    EXPECT_EQ(listing.line(3), label);
}

// Margin 88 puts the first row at x 88, y 88 and the next at 138. In the last case the text lacks
// a final CR LF, so the label becomes a line of its own rather than being joined to "b".
TEST(PrintAction, PageFollowsTheListingsShapeAndTheMargin)
{
    const struct {
        const char* what;
        QString listing;
        int margin;
        Calls lines;
    } cases[] = {
        {"empty listing: only the label", QString(), 200, {"textOut 200 200 " + labelText}},
        // An empty line draws nothing here but keeps its place.
        {"before any lookup: an empty line first",
         QStringLiteral("\r\n"),
         200,
         {"textOut 200 200 ", "textOut 200 250 " + labelText}},
        {"margin 88", QStringLiteral("Kejadian 1:1\r\n"), 88, {"textOut 88 88 Kejadian 1:1", "textOut 88 138 " + labelText}},
        {"line end removed by hand: the label is a line of its own",
         QStringLiteral("a\r\nb"),
         200,
         {"textOut 200 200 a", "textOut 200 250 b", "textOut 200 300 " + labelText}},
    };
    for (const auto& c : cases) {
        ListingText listing(c.listing);
        EXPECT_EQ(printed(listing, c.margin), around(c.lines, c.margin)) << c.what;
    }
}

// The page is 1000 high with rows 100 apart. A row prints while its top is above 1000, so eight
// rows fit (tops 200 to 900); the other 192 lines and the label are dropped, and no second page is
// printed.
TEST(PrintAction, TallListingEndsAtTheBottomOfTheOnePage)
{
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("baris %1\r\n").arg(i);
    ListingText listing(text);
    RecordingPrinter printer(QSize(4800, 1000), 100);
    listing::printListing(listing, {label, 200}, printer);

    // Tops at 200, 300, ... 900 lie on the page; 1000 and below do not. Lines below the frame's
    // bottom edge (800) still print while they are on the page.
    Calls expected{"open", "beginJob \"\"", "brush clear"};
    for (int i = 0; i < 8; ++i)
        expected.push_back("textOut 200 " + std::to_string(200 + 100 * i) + " baris " + std::to_string(i));
    // The frame's right edge is 4800 - 200 = 4600 and its bottom is 1000 - 200 = 800.
    expected.insert(expected.end(), {"brush black", "frame 200 200 4600 800", "endJob"});
    EXPECT_EQ(printer.calls(), expected);
    EXPECT_EQ(printer.pagesPrinted(), 1);
    // The label is still appended to the listing, although it was not drawn.
    EXPECT_EQ(listing.lineCount(), 201);
}

// Drawing cuts a row at 4096 units, so the 5000-unit line prints as its first 4096 units and the
// 4096-unit line prints whole.
TEST(PrintAction, LineWiderThanTheFrameIsPrintedWholeUpTo4096Units)
{
    const QString wide = QString(5000, u'w');
    ListingText listing(wide + "\r\n" + QString(4096, u'x') + "\r\n");
    EXPECT_EQ(printed(listing), around({"textOut 200 200 " + std::string(4096, 'w'),
                                        "textOut 200 250 " + std::string(4096, 'x'), "textOut 200 300 " + labelText}));
    EXPECT_EQ(listing.line(0), wide) << "the listing itself keeps the whole line";
}

// Either fault shows up when the printer is opened. Nothing else is recorded, the error text is
// thrown as std::runtime_error, and the label is not appended.
TEST(PrintAction, PrinterErrorsBeforeTheJobLeaveTheListingUnchanged)
{
    const struct {
        RecordingPrinter::Fault fault;
        const char* error;
    } cases[] = {
        {RecordingPrinter::Fault::NoDefaultPrinter, "There is no default printer currently selected"},
        {RecordingPrinter::Fault::PrinterNotValid, "Printer selected is not valid"},
    };
    for (const auto& c : cases) {
        ListingText listing(QStringLiteral("Kejadian 1:1\r\n"));
        RecordingPrinter printer(QSize(4800, 6600), 50, c.fault);
        try {
            listing::printListing(listing, {label, 200}, printer);
            // ADD_FAILURE is used rather than FAIL, so the checks below still run for this case.
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_EQ(printer.calls(), Calls{"open"});
        EXPECT_EQ(listing.text(), QStringLiteral("Kejadian 1:1\r\n"));
    }
}

// This failure is reported only at the end. Every call through endJob is recorded, no page counts
// as printed, and the listing has already gained the label.
TEST(PrintAction, JobThatDidNotStartRunsToItsEndKeepsTheLabelAndFailsThere)
{
    ListingText listing(QStringLiteral("Kejadian 1:1\r\n"));
    RecordingPrinter printer(QSize(4800, 6600), 50, RecordingPrinter::Fault::JobWontStart);
    try {
        listing::printListing(listing, {label, 200}, printer);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Printer is not currently printing");
    }
    EXPECT_EQ(printer.calls(), around({"textOut 200 200 Kejadian 1:1", "textOut 200 250 " + labelText}));
    EXPECT_EQ(printer.pagesPrinted(), 0);
    EXPECT_EQ(listing.text(), QStringLiteral("Kejadian 1:1\r\n") + label + "\r\n");
}

// The first print leaves its label in the listing, so the second print draws that label as an
// ordinary row and then its own label below it.
TEST(PrintAction, SecondPrintEndsWithTwoLabels)
{
    ListingText listing(QStringLiteral("Kejadian 1:1\r\n"));
    printed(listing);
    EXPECT_EQ(printed(listing),
              around({"textOut 200 200 Kejadian 1:1", "textOut 200 250 " + labelText, "textOut 200 300 " + labelText}));
}
