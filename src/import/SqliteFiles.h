// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace import {

// A scripture file's neighbours read by SQLite's own rules, so that the writer judges them as
// the next connection will: before anything opens the file, and after a failed run.

// A journal is played back only when its first byte is not zero. An empty or zeroed one (a
// kill just as the journal appeared, or a reader's journal emptied after playback) holds no
// change.
bool journalIsHot(const QString& path);

// The first 100 bytes of a database file (fewer when it is shorter or unreadable).
QByteArray fileHeader(const QString& path);
// The page size a database header gives (bytes 16 and 17; 1 stands for 65536), or 0.
quint32 databasePageSize(const QByteArray& header);

// What a WAL holds as SQLite's recovery reads it: a 32-byte header (magic, format 3007000, page
// size, checkpoint sequence, two salts, a checksum of the first 24 bytes), then frames of a
// 24-byte header (page number, the database's size in pages on a commit frame, else 0, the two
// salts, a checksum that runs on from the one before) and one page. Frames count from the first
// up to the first that fails; only those up to the last commit frame among them are played back.
struct WalContents {
    quint32 pageSize = 0; // 0: no valid header
    qint64 committedFrames = 0;
};
WalContents readWal(const QString& path);

} // namespace import
