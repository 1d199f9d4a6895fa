// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace platform {

// What the save prompt is set to at each save. Starting folder and file-type filter are left
// unset on purpose: the prompt starts where it was last left and shows every file.
struct SaveFileRequest {
    QString title;
    QString fileName;                              // proposed name, no folder
    QString defaultSuffix = QStringLiteral("txt"); // added to a name given without one
    bool confirmOverwrite = true;                  // ask before replacing an existing file
};

// A modal "save as" prompt. Returns the full path the user accepted, or nothing when the user
// cancelled or closed it.
class SaveFilePrompt {
public:
    virtual ~SaveFilePrompt() = default;
    virtual std::optional<QString> askSavePath(const SaveFileRequest& request) = 0;
};

} // namespace platform
