// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QString>

namespace import {

// Book-by-book progress on the terminal, shown only once the work has taken more than a second
// and only when standard error is a terminal (a build log or a test gets just the summary).
class Progress {
public:
    Progress();
    ~Progress() { clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void step(const QString& what);
    void clear();
    double seconds() const { return timer_.elapsed() / 1000.0; }

private:
    QElapsedTimer timer_;
    bool terminal_;
    bool shown_ = false;
};

// The run's last line: what was written where, in how long ("1 book", "2 books").
QString summaryLine(const QString& tables, const QString& database, qsizetype rows, int books, int chapters, double seconds);

} // namespace import
