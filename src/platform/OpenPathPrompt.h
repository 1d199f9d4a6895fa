// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace platform {

// Modal prompts that pick something to read: a file or a folder. Each returns the path the user
// accepted, or nothing when the user cancelled or closed the prompt.
class OpenPathPrompt {
public:
    virtual ~OpenPathPrompt() = default;
    // `filter` as QFileDialog reads it: "Label (*.a *.b);;Label (*)".
    virtual std::optional<QString> askFile(const QString& title, const QString& filter) = 0;
    virtual std::optional<QString> askFolder(const QString& title) = 0;
};

} // namespace platform
