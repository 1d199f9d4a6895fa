// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "platform/MessageBoxes.h"

namespace platform {

// QMessageBox for each kind of box, owned by the window that is active when it opens, so that
// it blocks the whole program like the rest of its dialogs.
class QtMessageBoxes final : public MessageBoxes {
public:
    void information(const QString& text) override;
    void plain(const QString& applicationTitle, const QString& text) override;
    void error(const QString& applicationTitle, const QString& text) override;
};

} // namespace platform
