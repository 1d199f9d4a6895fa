// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzzes the zip reader: whatever the bytes, it refuses with a message or reads a text that holds
// every reader's properties, within the limits, and leaves nothing in the temporary folder. Zips
// of SWORD modules are only unpacked here: libsword's reading of module files is libsword's.
#include "import/ImportError.h"
#include "import/sources/ZipArchive.h"
#include "import/sources/ZipSource.h"

#include "fuzz/ReaderProperties.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct FuzzFolders {
    QTemporaryDir root;
    QString zip = root.filePath(QStringLiteral("fuzz.zip"));
    QString tmp = root.filePath(QStringLiteral("tmp"));
    QString unpacked = root.filePath(QStringLiteral("unpacked"));

    FuzzFolders()
    {
        QDir().mkpath(tmp);
        // The reader's private folders are made here, to be seen empty after each input.
        qputenv("TMPDIR", tmp.toUtf8());
    }
};

bool emptyFolder(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzFolders folders;
    QFile file(folders.zip);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    file.close();

    const import::ZipLimits limits{.totalBytes = 1 << 20, .entries = 64, .ratio = 50, .ratioFloor = 1 << 16};
    bool moduleZip = false;
    try {
        import::ZipArchive archive(folders.zip, limits);
        QDir(folders.unpacked).removeRecursively();
        for (const import::ZipEntry& entry : archive.entries()) {
            moduleZip = moduleZip || entry.name.contains(QLatin1String("mods.d/"));
            if (!entry.isFolder())
                archive.unpack(entry, folders.unpacked + QLatin1Char('/') + entry.name);
        }
        if (archive.bytesWritten() > limits.totalBytes) {
            std::fprintf(stderr, "unpacked %lld bytes past the limit\n", static_cast<long long>(archive.bytesWritten()));
            std::abort();
        }
    } catch (const import::ImportError&) {
    }
    // Whatever the names, nothing lands beside the folder they were unpacked into.
    const QStringList beside = QDir(folders.root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : beside)
        if (name != QLatin1String("fuzz.zip") && name != QLatin1String("tmp") && name != QLatin1String("unpacked")) {
            std::fprintf(stderr, "an entry was written outside: %s\n", name.toUtf8().constData());
            std::abort();
        }
    QDir(folders.unpacked).removeRecursively();

    if (!moduleZip) {
        try {
            QString format;
            const import::ScriptureText text = import::readZip(
                folders.zip, {}, [](const QString&) {}, &format, limits);
            import_fuzz::requireWellFormed(text);
        } catch (const import::ImportError&) {
        }
    }
    if (!emptyFolder(folders.tmp)) {
        std::fprintf(stderr, "the unpacked folder was left behind\n");
        std::abort();
    }
    return 0;
}
