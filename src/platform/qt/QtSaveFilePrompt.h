// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "platform/SaveFilePrompt.h"

#include <QPointer>

class QFileDialog;
class QWidget;

namespace platform {

// The save prompt on QFileDialog. One dialog per owner, kept between saves, so that it opens
// again in the folder the user last chose.
class QtSaveFilePrompt final : public SaveFilePrompt {
public:
    explicit QtSaveFilePrompt(QWidget* parent = nullptr);
    ~QtSaveFilePrompt() override;
    QtSaveFilePrompt(const QtSaveFilePrompt&) = delete;
    QtSaveFilePrompt& operator=(const QtSaveFilePrompt&) = delete;

    std::optional<QString> askSavePath(const SaveFileRequest& request) override;

    // The dialog while it is shown or after it was first shown, for tests that drive it.
    QFileDialog* dialog() const;

private:
    QWidget* parent_;
    QPointer<QFileDialog> dialog_;
};

} // namespace platform
