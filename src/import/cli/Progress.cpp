// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/cli/Progress.h"

#include "import/cli/Terminal.h"

#include <cstdio>

namespace import {

Progress::Progress() : terminal_(standardErrorIsTerminal())
{
    timer_.start();
}

void Progress::step(const QString& what)
{
    if (!terminal_ || timer_.elapsed() < 1000)
        return;
    // \r and clear to the end of the line: one line that changes, not a scrolling log.
    std::fprintf(stderr, "\r\033[K%s", what.toUtf8().constData());
    std::fflush(stderr);
    shown_ = true;
}

void Progress::clear()
{
    if (shown_) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        shown_ = false;
    }
}

namespace {

QString counted(qsizetype n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

QString summaryLine(const QString& tables, const QString& database, qsizetype rows, int books, int chapters, double seconds)
{
    return QStringLiteral("pustakora-import: wrote %1 to %2: %3, %4, %5 in %6 s\n")
        .arg(tables, database, counted(rows, "row", "rows"), counted(books, "book", "books"),
             counted(chapters, "chapter", "chapters"))
        .arg(seconds, 0, 'f', 1);
}

} // namespace import
