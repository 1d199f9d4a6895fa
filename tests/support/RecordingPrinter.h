// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "platform/Printer.h"

#include <string>
#include <vector>

namespace support {

// Test stand-in: a printer of a given page size whose font is lineHeight pixels high. It keeps
// every call, in order, as one readable line each, e.g. "textOut 200 250 Kejadian".
class RecordingPrinter final : public platform::Printer {
public:
    enum class Fault { None, NoDefaultPrinter, PrinterNotValid, JobWontStart };

    explicit RecordingPrinter(QSize page = QSize(4800, 6600), int lineHeight = 50, Fault fault = Fault::None);

    QSize open() override;
    void beginJob(const QString& documentName) override;
    void setBrushClear() override;
    void setBrushBlack() override;
    int textHeight(const QString& text) override;
    void textOut(int x, int y, const QString& text) override;
    void frameRect(const platform::PixelRect& rect) override;
    void endJob() override;

    const std::vector<std::string>& calls() const { return calls_; }
    int pagesPrinted() const { return pagesPrinted_; }

private:
    QSize page_;
    int lineHeight_;
    Fault fault_;
    bool printing_ = false;
    int pagesPrinted_ = 0;
    std::vector<std::string> calls_;
};

} // namespace support
