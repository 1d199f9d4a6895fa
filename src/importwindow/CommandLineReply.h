// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

namespace importwindow {

enum class ReplyKind { Help, Error };

// Answers --help or a wrong command line where its caller will read it: the program's output
// (help) or error output (error). On Windows the window has no console of its own: there the
// answer goes to output that was redirected, else to the console it was started from, else
// into a message box, so that it neither vanishes nor waits on something nobody sees.
void replyOnCommandLine(ReplyKind kind, const QString& text);

} // namespace importwindow
