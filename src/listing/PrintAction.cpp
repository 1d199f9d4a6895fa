// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/PrintAction.h"

namespace listing {

void printListing(ListingText& listing, const PrintSettings& settings, platform::Printer& printer)
{
    const QSize area = printer.open();
    const int m = settings.margin;
    const platform::PixelRect frame{m, m, area.width() - m, area.height() - m};

    printer.beginJob(QString());
    printer.setBrushClear();
    listing.append(settings.outputLabel);

    const qsizetype lines = listing.lineCount();
    for (qsizetype i = 0; i < lines; ++i) {
        const QString line = listing.line(i).left(printedLineUnits);
        const int y = m + int(i) * printer.textHeight(line);
        // The lines only go further down from here: the rest would fall off the one page.
        if (y >= area.height())
            break;
        printer.textOut(m, y, line);
    }

    printer.setBrushBlack();
    printer.frameRect(frame);
    printer.endJob();
}

} // namespace listing
