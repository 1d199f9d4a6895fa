// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// A process that sees no printer at all. CUPS reads where its server is once, at its first use,
// so this runs in a process of its own that points CUPS at a socket that does not exist before
// anything in it can ask for a printer.
#include "listing/PrintAction.h"
#include "platform/qt/QtPrinter.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QPrinterInfo>

#include <cstdlib>
#include <stdexcept>

namespace {

const bool noPrintServer = [] {
    setenv("CUPS_SERVER", "/nonexistent/pustakora-no-cups.sock", 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    return true;
}();

} // namespace

TEST(NoPrinter, PrintReportsItAndLeavesTheListingUnchanged)
{
    ASSERT_TRUE(noPrintServer);
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull()) << "a printer is reachable after all";

    const QString before = QStringLiteral("Kejadian 1:1--Pada mulanya\r\n");
    listing::ListingText listing(before);
    platform::QtPrinter printer;
    try {
        listing::printListing(listing, {QStringLiteral("TelvoranLAB Alkitab B.Indonesia"), 200}, printer);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "There is no default printer currently selected");
    }
    EXPECT_EQ(listing.text(), before);
}
