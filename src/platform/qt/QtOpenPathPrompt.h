// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "platform/OpenPathPrompt.h"

#include <QString>

class QWidget;

namespace platform {

// The open prompts on QFileDialog. Each opens where the last one was left, so that a user who
// picks a file and then its names file does not walk the folders twice.
class QtOpenPathPrompt final : public OpenPathPrompt {
public:
    explicit QtOpenPathPrompt(QWidget* parent = nullptr);

    std::optional<QString> askFile(const QString& title, const QString& filter) override;
    std::optional<QString> askFolder(const QString& title) override;

private:
    QWidget* parent_;
    QString lastFolder_;
};

} // namespace platform
