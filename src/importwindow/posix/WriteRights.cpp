// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/posix/WriteRights.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

namespace importwindow {

namespace {

// Whether access(2) refuses `mode` on `path` for want of permission. The window runs as the
// user, never set-user-ID, so the real user access(2) asks about is the one who writes.
bool refusedForWantOfRights(const QString& path, int mode)
{
    if (::access(QFile::encodeName(path).constData(), mode) == 0)
        return false;
    return errno == EACCES || errno == EPERM;
}

} // namespace

bool writingNeedsMoreRights(const QString& database)
{
    const QFileInfo given(database);
    // SQLite writes the file a symbolic link leads to, and puts its journal beside that file.
    const QString file = given.exists() ? given.canonicalFilePath() : given.absoluteFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    // Making the file or its journal is writing into the folder, which also needs search.
    if (refusedForWantOfRights(folder, W_OK | X_OK))
        return true;
    for (const QString& written :
         {file, file + QStringLiteral("-journal"), file + QStringLiteral("-wal"), file + QStringLiteral("-shm")})
        if (QFileInfo::exists(written) && refusedForWantOfRights(written, W_OK))
            return true;
    return false;
}

} // namespace importwindow
