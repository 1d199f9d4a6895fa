// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "listing/ListingText.h"
#include "platform/Printer.h"

#include <QString>

namespace listing {

// A reading window's print settings, from its row of the window table.
struct PrintSettings {
    QString outputLabel;
    int margin = 200; // printer pixels from every edge of the printable area
};

// A printed line holds at most this many UTF-16 units; the rest of a longer line is left off.
inline constexpr qsizetype printedLineUnits = 4096;

// The print action: one page on the current printer. The listing's lines stand one under the
// other from the top-left corner of a one-pixel black frame at the margin; line i at
// (margin, margin + i * line height). Nothing is clipped to the frame, and nothing goes on a
// second page. The output label is appended once the job has started (even a job that did not
// really start). Throws the printer's errors: before the job starts the listing is unchanged,
// at its end the label stays.
void printListing(ListingText& listing, const PrintSettings& settings, platform::Printer& printer);

} // namespace listing
