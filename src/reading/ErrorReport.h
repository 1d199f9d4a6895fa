// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <functional>

namespace platform {
class MessageBoxes;
}

namespace reading {

// The text of the error box for an error's message: the message with a full stop added, unless
// its last character is a full stop or any character of lower code (a space, a quote, ...).
QString errorBoxText(const QString& message);

// Runs one action. An error that escapes it is shown in the error box, under the application
// title, and goes no further: the window stays usable. This is the only place that catches.
void runReportingErrors(const std::function<void()>& action, platform::MessageBoxes& boxes, const QString& applicationTitle);

} // namespace reading
