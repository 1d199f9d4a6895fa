// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "platform/MessageBoxes.h"

#include <vector>

namespace support {

// Test stand-in: keeps every box instead of showing it, and returns at once.
class RecordingMessageBoxes final : public platform::MessageBoxes {
public:
    enum class Kind { Information, Plain, Error };
    struct Box {
        Kind kind;
        QString caption;
        QString text;
    };

    void information(const QString& text) override
    {
        boxes_.push_back({Kind::Information, QStringLiteral("Information"), text});
    }
    void plain(const QString& applicationTitle, const QString& text) override
    {
        boxes_.push_back({Kind::Plain, applicationTitle, text});
    }
    void error(const QString& applicationTitle, const QString& text) override
    {
        boxes_.push_back({Kind::Error, applicationTitle, text});
    }

    const std::vector<Box>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }

private:
    std::vector<Box> boxes_;
};

} // namespace support
