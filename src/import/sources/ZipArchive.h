// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QFile>
#include <QString>

#include <memory>
#include <vector>

struct zip;

namespace import {

// How much a zip may make: it comes from the internet, and its header's sizes are only claims.
struct ZipLimits {
    qint64 totalBytes = qint64(1) << 30; // everything unpacked together
    qint64 entries = 20000;
    // Bytes written per compressed byte, checked once an entry has written ratioFloor bytes:
    // text deflates some 3 to 10 times, a bomb a thousand.
    qint64 ratio = 100;
    qint64 ratioFloor = qint64(1) << 20;
};

struct ZipEntry {
    QString name; // as the zip names it, '/' between folders; a folder's ends in '/'
    quint64 index = 0;
    qint64 compressedSize = 0;
    qint64 declaredSize = 0;
    bool isFolder() const { return name.endsWith(QLatin1Char('/')); }
};

// A zip opened read-only through libzip. Opening checks every entry and refuses the whole zip
// for one entry that could write outside the folder it is unpacked into (a "..", an absolute
// path, a drive letter), a symbolic link, an encrypted entry, or too many entries.
class ZipArchive {
public:
    explicit ZipArchive(const QString& path, ZipLimits limits = {});
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::vector<ZipEntry>& entries() const { return entries_; }
    // Writes `entry` to `target` (a new file; its folders are made), counting the bytes really
    // written against the limits, the interrupt checked as it goes.
    void unpack(const ZipEntry& entry, const QString& target);
    qint64 bytesWritten() const { return written_; }

private:
    QString path_;
    ZipLimits limits_;
    QFile file_;
    // Closed however the constructor leaves, a refusal included.
    struct Discard {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, Discard> archive_;
    std::vector<ZipEntry> entries_;
    qint64 written_ = 0;
};

// Whether a file starts as a zip does (a local entry, or the end record of an empty zip).
bool startsAsZip(const QString& path);

} // namespace import
