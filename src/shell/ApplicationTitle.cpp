// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/ApplicationTitle.h"

namespace shell {

QString applicationTitle(const QString& programPath)
{
    // start ends one past the last slash or backslash, so either separator counts; a path with
    // neither keeps it at 0 and the whole path is the name.
    qsizetype start = 0;
    for (qsizetype i = 0; i < programPath.size(); ++i) {
        if (programPath[i] == u'/' || programPath[i] == u'\\')
            start = i + 1;
    }
    QString name = programPath.mid(start);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    // An empty or one-letter name is returned as it is; otherwise the first letter keeps its case.
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

} // namespace shell
