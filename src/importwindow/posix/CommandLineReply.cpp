// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/CommandLineReply.h"

#include <QTextStream>

#include <cstdio>

namespace importwindow {

// Help goes to standard output, an error to standard error; the temporary stream flushes as it is
// destroyed.
void replyOnCommandLine(ReplyKind kind, const QString& text)
{
    QTextStream(kind == ReplyKind::Help ? stdout : stderr) << text;
}

} // namespace importwindow
