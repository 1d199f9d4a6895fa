// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPageLayout>
#include <QPoint>
#include <QPrinter>

// Top-left corner of the printable area on the paper, in device pixels, of a printer set up as
// QtPrinter sets up its own: where the page's device pixel (0, 0) lands in the printed file.
inline QPoint printableOrigin(const QPrinter& printer)
{
    return printer.pageLayout().paintRectPixels(printer.resolution()).topLeft();
}
