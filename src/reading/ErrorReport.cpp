// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "reading/ErrorReport.h"

#include "platform/MessageBoxes.h"

#include <exception>

namespace reading {

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

void runReportingErrors(const std::function<void()>& action, platform::MessageBoxes& boxes, const QString& applicationTitle)
{
    QString message;
    try {
        action();
        return;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // Nothing may cross the event loop; an error without a message still gets its box.
        message = QStringLiteral("Unknown error");
    }
    boxes.error(applicationTitle, errorBoxText(message));
}

} // namespace reading
