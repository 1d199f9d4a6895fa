// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

namespace platform {

// The program's modal message boxes, each with one OK button. Every call returns when the user
// has dismissed the box. Tests replace this with a recorder that never blocks.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Information icon, caption "Information".
    virtual void information(const QString& text) = 0;
    // No icon; the caption is the application title.
    virtual void plain(const QString& applicationTitle, const QString& text) = 0;
    // Error (stop) icon; the caption is the application title.
    virtual void error(const QString& applicationTitle, const QString& text) = 0;
};

} // namespace platform
