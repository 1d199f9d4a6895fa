// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPageLayout>
#include <QPoint>
#include <QPrinter>

// How a printer set up as QtPrinter sets up its own lays out the page: its device pixels per
// inch, and where the page's device pixel (0, 0) lands on the paper, the top-left corner of the
// printable area.
struct PrinterLayout {
    int resolution = 0;
    QPoint origin;
};

inline PrinterLayout printerLayout(const QPrinter& printer)
{
    return {printer.resolution(), printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()};
}
