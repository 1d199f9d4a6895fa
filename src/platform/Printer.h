// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QSize>
#include <QString>

namespace platform {

// The printer's own error texts.
inline constexpr char noDefaultPrinterText[] = "There is no default printer currently selected";
inline constexpr char printerNotValidText[] = "Printer selected is not valid";
inline constexpr char notPrintingText[] = "Printer is not currently printing";
// The page was drawn but the system would not take the job.
inline constexpr char printJobFailedText[] = "The print job could not be handed to the printer";

// A rectangle in device pixels whose right and bottom edges lie just outside it, so that a frame
// at margin M on a W x H area is {M, M, W - M, H - M}.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The current printer as a one-page canvas in its own device pixels, origin at the top left of
// the printable area. The operations mirror what a plain text printout needs and nothing more.
// Errors are std::runtime_error with the texts above.
class Printer {
public:
    virtual ~Printer() = default;

    // Takes the system's current (default) printer for a new job and returns the size of its
    // printable area. Throws noDefaultPrinterText or printerNotValidText.
    virtual QSize open() = 0;

    // Starts the job and its one page. A job that cannot start is not reported here: the drawing
    // that follows goes nowhere, and endJob() throws notPrintingText.
    virtual void beginJob(const QString& documentName) = 0;

    // Text is drawn without background.
    virtual void setBrushClear() = 0;
    // A solid black brush, for the frame.
    virtual void setBrushBlack() = 0;

    // Height of the text's line in the canvas font, in device pixels.
    virtual int textHeight(const QString& text) = 0;
    // Draws text with its top-left corner at (x, y), in the canvas font, not clipped.
    virtual void textOut(int x, int y, const QString& text) = 0;
    // Outlines the rectangle one pixel wide with the brush.
    virtual void frameRect(const PixelRect& rect) = 0;

    // Closes the page and hands the job to the spooler.
    virtual void endJob() = 0;
};

} // namespace platform
