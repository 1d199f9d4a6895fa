// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "ZipMaker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <zip.h>

#include <stdexcept>

void makeZip(const std::string& path, const std::vector<ZipItem>& items)
{
    int error = 0;
    // ZIP_TRUNCATE makes an existing file at path start empty, so each call writes the zip afresh.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("libzip cannot make " + path);
    // The message is read before zip_discard, which frees the archive and its error; the lambda
    // always throws.
    auto failed = [&](const std::string& what) {
        const std::string message = what + ": " + zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error(message);
    };
    for (const ZipItem& item : items) {
        if (item.kind == ZipItem::Kind::Folder) {
            if (zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
                failed("adding folder " + item.name);
            continue;
        }
        // The bytes stay in `items` until zip_close() reads them.
        zip_source_t* source
            = zip_source_buffer(archive, item.bytes.constData(), static_cast<zip_uint64_t>(item.bytes.size()), 0);
        // A null source counts as a failed add with index -1, so one branch handles both failures.
        const zip_int64_t index = source ? zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // On a failed add the archive has not taken the source, so it is freed here; after a
            // successful add the archive owns it.
            if (source)
                zip_source_free(source);
            failed("adding " + item.name);
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (item.kind == ZipItem::Kind::Symlink
            && zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, 0120777u << 16) < 0)
            failed("marking " + item.name + " a link");
        if (item.encrypted && zip_file_set_encryption(archive, at, ZIP_EM_AES_256, "geheim") < 0)
            failed("encrypting " + item.name);
    }
    if (zip_close(archive) < 0)
        failed("writing " + path);
}

std::vector<ZipItem> folderItems(const std::string& folder, const std::string& prefix)
{
    std::vector<ZipItem> items;
    const QDir base(QString::fromStdString(folder));
    // Only files are listed, hidden ones included, so an empty folder yields no item.
    QDirIterator it(base.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + file.toStdString());
        // For folder/sub/a.txt with prefix "mod/", the item is named "mod/sub/a.txt", an
        // unencrypted File.
        items.push_back({prefix + base.relativeFilePath(file).toStdString(), in.readAll()});
    }
    return items;
}
