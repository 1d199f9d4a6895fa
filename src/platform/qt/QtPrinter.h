// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "platform/Printer.h"

#include <memory>
#include <optional>

class QPainter;
class QPrinter;

namespace platform {

// The printer on QPrinter and QPainter: the system's default printer at its own resolution, or,
// for checking the page itself, a PDF file drawn by the very same code.
class QtPrinter final : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    static std::unique_ptr<QtPrinter> toPdfFile(const QString& path);

    QSize open() override;
    void beginJob(const QString& documentName) override;
    void setBrushClear() override;
    void setBrushBlack() override;
    int textHeight(const QString& text) override;
    void textOut(int x, int y, const QString& text) override;
    void frameRect(const PixelRect& rect) override;
    void endJob() override;

private:
    bool drawing() const;
    void abandonJob();

    std::optional<QString> pdfPath_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    bool brushBlack_ = false;
};

} // namespace platform
