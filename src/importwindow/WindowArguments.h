// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace importwindow {

// pustakora-import-window [--database PATH] [SOURCE] | --help
struct WindowArguments {
    bool help = false;
    QString database; // the scripture file to write
    QString source;   // preloaded into the window; may be empty
    QString error;    // what was wrong with the command line, for the user; empty when nothing
};

// `arguments` without the program's own name; `defaultDatabase` is the reader's file.
WindowArguments parseWindowArguments(const QStringList& arguments, const QString& defaultDatabase);
QString windowHelpText(const QString& defaultDatabase);

} // namespace importwindow
