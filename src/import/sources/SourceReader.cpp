// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/SourceReader.h"

#include "import/ImportError.h"
#include "import/sources/ModuleFileSource.h"
#include "import/sources/OsisSource.h"
#include "import/sources/SwordSource.h"
#include "import/sources/UsfmSource.h"
#include "import/sources/UsxSource.h"
#include "import/sources/XmlDocument.h"
#include "import/sources/ZefaniaSource.h"
#include "import/sources/ZipSource.h"

#include <QFileInfo>

namespace import {

SourceReader::SourceReader(std::function<void(const QString&, const QString&)> onBook) : onBook_(std::move(onBook)) {}

SourceReader::~SourceReader() = default;

SwordSource& SourceReader::sword()
{
    if (!sword_)
        sword_ = std::make_unique<SwordSource>();
    return *sword_;
}

const ScriptureText& SourceReader::read(const QString& name)
{
    const auto found = read_.find(name);
    if (found != read_.end())
        return found->second;
    auto onBook = [&](const QString& book) { onBook_(name, book); };
    const QFileInfo info(name);
    ScriptureText text;
    QString format;
    if (info.isDir() && holdsUsxBooks(name)) {
        text = readUsx(name, onBook);
        format = QStringLiteral("USX (a folder of books)");
    } else if (info.isDir()) {
        text = readUsfm(name, onBook);
        format = QStringLiteral("USFM (a folder of books)");
    } else if (info.isFile() && startsAsZip(name)) {
        text = readZip(name, QString(), onBook, &format);
    } else if (info.isFile() && isUsfmFile(name)) {
        text = readUsfm(name, onBook);
        format = QStringLiteral("USFM (one book)");
    } else if (info.isFile() && isModuleFile(name)) {
        ModuleFileKind kind;
        text = readModuleFile(name, onBook, &kind);
        format = moduleFileKindName(kind);
    } else if (info.exists()) {
        const XmlDocument document = loadXmlDocument(name);
        switch (xmlKindOf(document)) {
        case XmlKind::Osis:
            text = readOsis(document, onBook);
            format = QStringLiteral("OSIS XML");
            break;
        case XmlKind::Zefania:
            text = readZefania(document, onBook);
            format = QStringLiteral("Zefania XML");
            break;
        case XmlKind::Usx:
            readUsxBook(document, text, onBook);
            format = QStringLiteral("USX (one book)");
            break;
        }
    } else if (const std::optional<ZipModuleChoice> choice = zipModuleChoice(name)) {
        text = readZip(choice->zip, choice->module, onBook, &format);
    } else if (sword().hasModule(name)) {
        text = sword().read(name, onBook);
        format = QStringLiteral("SWORD module");
    } else {
        fail(QStringLiteral("no SWORD module, file or folder named %1 (pustakora-import --list shows the installed "
                            "modules)")
                 .arg(name));
    }
    formats_[name] = format;
    return read_.emplace(name, std::move(text)).first->second;
}

QString SourceReader::formatOf(const QString& name) const
{
    const auto found = formats_.find(name);
    return found == formats_.end() ? QString() : found->second;
}

} // namespace import
