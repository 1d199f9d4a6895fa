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
    if (info.isDir() && holdsUsxBooks(name)) {
        text = readUsx(name, onBook);
    } else if (info.isDir() || (info.isFile() && isUsfmFile(name))) {
        text = readUsfm(name, onBook);
    } else if (info.isFile() && isModuleFile(name)) {
        text = readModuleFile(name, onBook);
    } else if (info.exists()) {
        const XmlDocument document = loadXmlDocument(name);
        switch (xmlKindOf(document)) {
        case XmlKind::Osis:
            text = readOsis(document, onBook);
            break;
        case XmlKind::Zefania:
            text = readZefania(document, onBook);
            break;
        case XmlKind::Usx:
            readUsxBook(document, text, onBook);
            break;
        }
    } else if (sword().hasModule(name)) {
        text = sword().read(name, onBook);
    } else {
        fail(QStringLiteral("no SWORD module, file or folder named %1 (pustakora-import --list shows the installed "
                            "modules)")
                 .arg(name));
    }
    return read_.emplace(name, std::move(text)).first->second;
}

} // namespace import
