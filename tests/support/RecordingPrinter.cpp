// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "support/RecordingPrinter.h"

#include <stdexcept>

namespace support {

RecordingPrinter::RecordingPrinter(QSize page, int lineHeight, Fault fault)
    : page_(page), lineHeight_(lineHeight), fault_(fault)
{
}

QSize RecordingPrinter::open()
{
    // The call is recorded before any fault is raised, so a failed open still shows in calls().
    calls_.push_back("open");
    if (fault_ == Fault::NoDefaultPrinter)
        throw std::runtime_error(platform::noDefaultPrinterText);
    if (fault_ == Fault::PrinterNotValid)
        throw std::runtime_error(platform::printerNotValidText);
    return page_;
}

void RecordingPrinter::beginJob(const QString& documentName)
{
    calls_.push_back("beginJob \"" + documentName.toStdString() + "\"");
    // With JobWontStart the call is recorded but printing_ stays false, so the next endJob throws.
    printing_ = fault_ != Fault::JobWontStart;
}

void RecordingPrinter::setBrushClear()
{
    calls_.push_back("brush clear");
}

void RecordingPrinter::setBrushBlack()
{
    calls_.push_back("brush black");
}

// Every text is lineHeight_ high whatever it says, so a layout under test moves down in fixed
// steps, 50 pixels by default.
int RecordingPrinter::textHeight(const QString&)
{
    return lineHeight_;
}

void RecordingPrinter::textOut(int x, int y, const QString& text)
{
    calls_.push_back("textOut " + std::to_string(x) + " " + std::to_string(y) + " " + text.toStdString());
}

void RecordingPrinter::frameRect(const platform::PixelRect& r)
{
    calls_.push_back("frame " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " "
                     + std::to_string(r.bottom));
}

void RecordingPrinter::endJob()
{
    calls_.push_back("endJob");
    // A second endJob, or one with no started job, throws after being recorded. pagesPrinted_
    // counts only jobs that ended while printing.
    if (!printing_)
        throw std::runtime_error(platform::notPrintingText);
    printing_ = false;
    ++pagesPrinted_;
}

} // namespace support
