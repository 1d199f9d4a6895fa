// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "platform/PageOpener.h"

#include <QStringList>

namespace support {

// Test stand-in: keeps every address instead of opening it.
class RecordingPageOpener final : public platform::PageOpener {
public:
    void open(const QString& address) override { opened_ << address; }

    const QStringList& opened() const { return opened_; }

private:
    QStringList opened_;
};

} // namespace support
