// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "platform/qt/QtOpenPathPrompt.h"

#include <QFileDialog>
#include <QFileInfo>

namespace platform {

QtOpenPathPrompt::QtOpenPathPrompt(QWidget* parent) : parent_(parent) {}

std::optional<QString> QtOpenPathPrompt::askFile(const QString& title, const QString& filter)
{
    // An empty lastFolder_ on the first call leaves the start folder to QFileDialog, and an empty
    // result means cancel.
    const QString path = QFileDialog::getOpenFileName(parent_, title, lastFolder_, filter);
    if (path.isEmpty())
        return std::nullopt;
    // The folder of the picked file, not the file itself, is remembered, so askFolder starts there
    // too.
    lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

std::optional<QString> QtOpenPathPrompt::askFolder(const QString& title)
{
    const QString path = QFileDialog::getExistingDirectory(parent_, title, lastFolder_);
    if (path.isEmpty())
        return std::nullopt;
    // The picked folder itself becomes the start for the next prompt of either kind.
    lastFolder_ = path;
    return path;
}

} // namespace platform
