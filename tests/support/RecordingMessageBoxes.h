// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "platform/MessageBoxes.h"

#include <QStringList>

#include <functional>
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

    // Runs as each box is kept, while a real one would be up: the user or the system may act
    // meanwhile.
    std::function<void(const Box&)> whileShown;

    void information(const QString& text) override { keep({Kind::Information, QStringLiteral("Information"), text}); }
    void plain(const QString& applicationTitle, const QString& text) override
    {
        keep({Kind::Plain, applicationTitle, text});
    }
    void error(const QString& applicationTitle, const QString& text) override
    {
        keep({Kind::Error, applicationTitle, text});
    }

    const std::vector<Box>& boxes() const { return boxes_; }
    QStringList texts() const
    {
        QStringList list;
        for (const Box& box : boxes_)
            list << box.text;
        return list;
    }
    void clear() { boxes_.clear(); }

private:
    void keep(Box box)
    {
        boxes_.push_back(box);
        if (whileShown)
            whileShown(box); // the copy: the hook may keep further boxes
    }

    std::vector<Box> boxes_;
};

} // namespace support
