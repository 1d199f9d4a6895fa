// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "platform/PageOpener.h"

namespace platform {

class QtPageOpener final : public PageOpener {
public:
    void open(const QString& address) override;
};

} // namespace platform
