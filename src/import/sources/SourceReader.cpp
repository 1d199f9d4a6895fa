// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/SourceReader.h"

#include "import/ImportError.h"
#include "import/sources/ModuleFileSource.h"
#include "import/sources/OsisSource.h"
#include "import/sources/SwordLibrary.h"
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

// Made on first use only, so the manager of installed modules is built only when a name falls
// through every other kind of source; later calls reuse it.
SwordSource& SourceReader::sword()
{
    if (!sword_)
        sword_ = std::make_unique<SwordSource>();
    return *sword_;
}

// Each name is read once: a second call returns the kept text. The reference stays valid for the
// reader's life, as std::map never moves its entries. A read that throws keeps nothing, since
// emplace comes after readInto.
const ScriptureText& SourceReader::read(const QString& name)
{
    const auto found = read_.find(name);
    if (found != read_.end())
        return found->second;
    ScriptureText text;
    readInto(name, text);
    return read_.emplace(name, std::move(text)).first->second;
}

// Without a kept copy, this reads straight into `text`, whose sink hears each book as it finishes.
void SourceReader::stream(const QString& name, ScriptureText& text)
{
    const auto found = read_.find(name);
    if (found == read_.end()) {
        readInto(name, text);
        return;
    }
    // Read whole before: handed over from what was kept.
    const ScriptureText& kept = found->second;
    text.language = kept.language;
    text.ownBookNames = kept.ownBookNames;
    text.verseZeroTextsLeftOut = kept.verseZeroTextsLeftOut;
    // Only books with a canonical index are listed as to come, in the kept order.
    std::vector<int> toCome;
    for (const SourceBook& book : kept.books)
        if (book.canonIndex >= 0)
            toCome.push_back(book.canonIndex);
    text.booksToCome = std::move(toCome);
    // Each book is copied, so the kept text stays whole for the next table that uses it.
    for (const SourceBook& book : kept.books)
        addFinishedBook(text, SourceBook(book));
}

// The order of checks decides the kind: a folder holding mods.d is a SWORD library even if it also
// holds USX. Any other folder without USX books is read as USFM. Among files, zips are recognized
// first, then USFM, then module files, and any other existing path is parsed as XML.
void SourceReader::readInto(const QString& name, ScriptureText& text)
{
    // Binds the source's name, so each reader reports only the book.
    auto onBook = [&](const QString& book) { onBook_(name, book); };
    const QFileInfo info(name);
    QString format;
    if (info.isDir() && isSwordLibrary(name)) {
        readSwordLibrary(name, QString(), text, onBook);
        format = QStringLiteral("SWORD module (a folder)");
    } else if (info.isDir() && holdsUsxBooks(name)) {
        readUsx(name, text, onBook);
        format = QStringLiteral("USX (a folder of books)");
    } else if (info.isDir()) {
        readUsfm(name, text, onBook);
        format = QStringLiteral("USFM (a folder of books)");
    } else if (info.isFile() && startsAsZip(name)) {
        // readZip sets the format itself, through the pointer.
        readZip(name, QString(), text, onBook, &format);
    } else if (info.isFile() && isUsfmFile(name)) {
        readUsfm(name, text, onBook);
        format = QStringLiteral("USFM (one book)");
    } else if (info.isFile() && isModuleFile(name)) {
        ModuleFileKind kind;
        readModuleFile(name, text, onBook, &kind);
        format = moduleFileKindName(kind);
    } else if (info.exists()) {
        const XmlDocument document = loadXmlDocument(name);
        switch (xmlKindOf(document)) {
        case XmlKind::Osis:
            readOsis(document, text, onBook);
            format = QStringLiteral("OSIS XML");
            break;
        case XmlKind::Zefania:
            readZefania(document, text, onBook);
            format = QStringLiteral("Zefania XML");
            break;
        case XmlKind::Usx:
            readUsxBook(document, text, onBook);
            format = QStringLiteral("USX (one book)");
            break;
        }
    } else if (const std::optional<ModuleChoice> choice = zipModuleChoice(name)) {
        readZip(choice->container, choice->module, text, onBook, &format);
    } else if (const std::optional<ModuleChoice> library = swordLibraryChoice(name)) {
        readSwordLibrary(library->container, library->module, text, onBook);
        format = QStringLiteral("SWORD module (a folder)");
    } else if (sword().hasModule(name)) {
        sword().read(name, text, onBook);
        format = QStringLiteral("SWORD module");
    } else {
        fail(QStringLiteral("no SWORD module, file or folder named %1 (pustakora-import --list shows the installed "
                            "modules)")
                 .arg(name));
    }
    // The last book is finished only when its source is.
    handOverBooks(text);
    // Recorded only once reading has returned, so formatOf gives an empty string for a name that
    // was never read.
    formats_[name] = format;
}

QString SourceReader::formatOf(const QString& name) const
{
    const auto found = formats_.find(name);
    return found == formats_.end() ? QString() : found->second;
}

} // namespace import
