// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

namespace platform {

// Hands a web address to the system, which opens it in the user's browser. Whether that
// worked is not reported: the program has nothing to say about a page that did not open.
class PageOpener {
public:
    virtual ~PageOpener() = default;
    virtual void open(const QString& address) = 0;
};

} // namespace platform
