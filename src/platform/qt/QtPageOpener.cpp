// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "platform/qt/QtPageOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

void QtPageOpener::open(const QString& address)
{
    // The result is ignored on purpose: a page that cannot be opened gets no message.
    QDesktopServices::openUrl(QUrl(address));
}

} // namespace platform
