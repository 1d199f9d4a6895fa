// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "platform/qt/QtPrinter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace platform {

QtPrinter::QtPrinter() = default;

QtPrinter::~QtPrinter()
{
    abandonJob();
}

std::unique_ptr<QtPrinter> QtPrinter::toPdfFile(const QString& path)
{
    auto printer = std::make_unique<QtPrinter>();
    printer->pdfPath_ = path;
    return printer;
}

void QtPrinter::abandonJob()
{
    // Only after an interrupted job: nothing of it should reach the spooler.
    if (painter_ && painter_->isActive()) {
        printer_->abort();
        painter_->end();
    }
    painter_.reset();
}

QSize QtPrinter::open()
{
    abandonJob();
    printer_.reset();
    brushBlack_ = false;

    if (pdfPath_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(*pdfPath_);
    } else {
        // Asked anew at every job: the user may change the default printer while we run.
        const QPrinterInfo current = QPrinterInfo::defaultPrinter();
        if (current.isNull())
            throw std::runtime_error(noDefaultPrinterText);
        printer_ = std::make_unique<QPrinter>(current, QPrinter::HighResolution);
        // QPrinter quietly falls back to PDF output when it cannot use the printer it was given.
        if (!printer_->isValid() || printer_->outputFormat() != QPrinter::NativeFormat
            || printer_->printerName() != current.printerName())
            throw std::runtime_error(printerNotValidText);
    }
    const QSize area(printer_->width(), printer_->height());
    if (area.isEmpty())
        throw std::runtime_error(printerNotValidText);
    return area;
}

bool QtPrinter::drawing() const
{
    return painter_ && painter_->isActive();
}

void QtPrinter::beginJob(const QString& documentName)
{
    if (!printer_)
        throw std::logic_error("QtPrinter::beginJob before open");
    printer_->setDocName(documentName);
    painter_ = std::make_unique<QPainter>();
    painter_->begin(printer_.get()); // failure shows at endJob(), as the interface promises
}

void QtPrinter::setBrushClear()
{
    brushBlack_ = false;
    if (drawing()) {
        painter_->setBrush(Qt::NoBrush);
        painter_->setBackgroundMode(Qt::TransparentMode);
    }
}

void QtPrinter::setBrushBlack()
{
    brushBlack_ = true;
    if (drawing())
        painter_->setBrush(Qt::black);
}

int QtPrinter::textHeight(const QString&)
{
    // Every line is set in the one canvas font, so its height does not depend on the text.
    if (drawing())
        return painter_->fontMetrics().height();
    return printer_ ? QFontMetrics(QFont(), printer_.get()).height() : 0;
}

void QtPrinter::textOut(int x, int y, const QString& text)
{
    if (!drawing() || text.isEmpty())
        return;
    // QPainter places text by its baseline; the caller gives the top-left corner.
    const QFontMetricsF metrics(painter_->font(), painter_->device());
    painter_->drawText(QPointF(x, y + metrics.ascent()), text);
}

void QtPrinter::frameRect(const PixelRect& r)
{
    if (!drawing() || !brushBlack_)
        return;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return;
    // Four one-pixel strips: exactly the pixels inside the rectangle along its edges, whatever
    // the pen would do with a stroked outline at this resolution.
    const QBrush brush(Qt::black);
    painter_->fillRect(r.left, r.top, width, 1, brush);
    painter_->fillRect(r.left, r.bottom - 1, width, 1, brush);
    painter_->fillRect(r.left, r.top, 1, height, brush);
    painter_->fillRect(r.right - 1, r.top, 1, height, brush);
}

void QtPrinter::endJob()
{
    if (!drawing()) {
        painter_.reset();
        throw std::runtime_error(notPrintingText);
    }
    const bool handedOver = painter_->end();
    painter_.reset();
    if (!handedOver || printer_->printerState() == QPrinter::Error)
        throw std::runtime_error(printJobFailedText);
}

} // namespace platform
