// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/SqliteFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace import {

bool journalIsHot(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    QFile journal(path);
    if (!journal.open(QIODevice::ReadOnly))
        return true; // what cannot be read cannot be judged harmless
    // Only the first byte decides: a missing or empty journal, or one that starts with zero, is
    // not hot.
    const QByteArray first = journal.read(1);
    return !first.isEmpty() && first[0] != 0;
}

QByteArray fileHeader(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(100) : QByteArray();
}

quint32 databasePageSize(const QByteArray& header)
{
    if (header.size() < 100)
        return 0;
    // A big-endian 16-bit value at offset 16. Because 65536 does not fit in 16 bits, the header
    // stores 1 for it. Bytes 0x10 0x00 give 4096.
    const quint32 size = qFromBigEndian<quint16>(header.constData() + 16);
    return size == 1 ? 65536 : size;
}

namespace {

// The checksum runs over pairs of 32-bit words, read in the byte order the magic's low bit
// names (1: big-endian).
void walChecksum(bool bigEndian, const char* data, qsizetype size, quint32& s0, quint32& s1)
{
    // The sums are unsigned and wrap at 2^32; trailing bytes short of a whole 8-byte pair are
    // skipped.
    for (qsizetype i = 0; i + 8 <= size; i += 8) {
        const quint32 x0 = bigEndian ? qFromBigEndian<quint32>(data + i) : qFromLittleEndian<quint32>(data + i);
        const quint32 x1 = bigEndian ? qFromBigEndian<quint32>(data + i + 4) : qFromLittleEndian<quint32>(data + i + 4);
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

} // namespace

WalContents readWal(const QString& path)
{
    WalContents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return contents;
    const QByteArray header = file.read(32);
    if (header.size() < 32)
        return contents;
    const char* h = header.constData();
    const quint32 magic = qFromBigEndian<quint32>(h);
    const quint32 pageSize = qFromBigEndian<quint32>(h + 8);
    // The magic is accepted with either low bit. The page size must be a power of two from 512 to
    // 65536, which the last test checks: 4096 & 4095 is 0.
    if ((magic & 0xfffffffe) != 0x377f0682 || qFromBigEndian<quint32>(h + 4) != 3007000 || pageSize < 512 || pageSize > 65536
        || (pageSize & (pageSize - 1)) != 0)
        return contents;
    const bool bigEndian = (magic & 1) != 0;
    quint32 s0 = 0;
    quint32 s1 = 0;
    // s0 and s1 start as the header's checksum and run on through every frame, so a frame checks
    // only if every frame before it did.
    walChecksum(bigEndian, h, 24, s0, s1);
    if (s0 != qFromBigEndian<quint32>(h + 24) || s1 != qFromBigEndian<quint32>(h + 28))
        return contents;
    contents.pageSize = pageSize;
    const QByteArray salts = header.mid(16, 8);
    for (qint64 frame = 1;; ++frame) {
        const QByteArray bytes = file.read(24 + pageSize);
        if (bytes.size() < 24 + qsizetype(pageSize))
            break;
        const char* f = bytes.constData();
        if (qFromBigEndian<quint32>(f) == 0 || bytes.mid(8, 8) != salts)
            break;
        // From the frame header only the page number and the commit size are summed, not the salts
        // or the checksum.
        walChecksum(bigEndian, f, 8, s0, s1);
        walChecksum(bigEndian, f + 24, pageSize, s0, s1);
        if (s0 != qFromBigEndian<quint32>(f + 16) || s1 != qFromBigEndian<quint32>(f + 20))
            break;
        // If frames 1 to 3 check and 3 commits, frame 4 checks but does not commit, and frame 5
        // fails, the loop stops at 5 and committedFrames is 3.
        if (qFromBigEndian<quint32>(f + 4) != 0)
            contents.committedFrames = frame;
    }
    return contents;
}

} // namespace import
