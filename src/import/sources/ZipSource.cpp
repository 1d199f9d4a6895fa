// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/ZipSource.h"

#include "import/Canon.h"
#include "import/ImportError.h"
#include "import/sources/OsisSource.h"
#include "import/sources/SwordLibrary.h"
#include "import/sources/SwordSource.h"
#include "import/sources/UsfmSource.h"
#include "import/sources/UsxSource.h"
#include "import/sources/XmlDocument.h"
#include "import/sources/ZefaniaSource.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace import {

namespace {

// What a Mac or an explorer adds to a zip besides its content.
bool isPackingLeftover(const QString& name)
{
    // The last segment is the text after the final '/', or the whole name at the top, so "a/b/._x"
    // gives "._x". Only Thumbs.db is matched without regard to case.
    const QString last = name.section(QLatin1Char('/'), -1);
    return name.startsWith(QLatin1String("__MACOSX/")) || last.startsWith(QLatin1String("._"))
           || last == QLatin1String(".DS_Store") || last.compare(QLatin1String("Thumbs.db"), Qt::CaseInsensitive) == 0;
}

// Endings are matched without regard to case, so "GEN.USFM" counts as ".usfm"; an empty list
// matches nothing.
bool endsWithAny(const QString& name, std::initializer_list<const char*> endings)
{
    for (const char* ending : endings)
        if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    return false;
}

// The entries that are files, each with its name inside the zip's one top folder when every file
// sits in the same one (a zip of a folder).
struct ZipFiles {
    QString top;                                            // "WEB/" or empty
    std::vector<std::pair<QString, const ZipEntry*>> files; // name below `top`, entry

    // Scans every file in zip order and returns the matching entries in that order; the test sees
    // the name below `top`, not the name in the zip.
    std::vector<const ZipEntry*> where(const std::function<bool(const QString&)>& wanted) const
    {
        std::vector<const ZipEntry*> found;
        for (const auto& [name, entry] : files)
            if (wanted(name))
                found.push_back(entry);
        return found;
    }
    bool has(const QString& name) const
    {
        return !where([&](const QString& n) { return n == name; }).empty();
    }
};

ZipFiles filesOf(const ZipArchive& archive)
{
    // The pointers point into the archive's entry list, so the result is usable only while that
    // archive lives. Folders and packing leftovers are dropped before the top folder is looked
    // for, so a __MACOSX folder beside WEB/ does not stop WEB/ from being the top.
    ZipFiles result;
    for (const ZipEntry& entry : archive.entries())
        if (!entry.isFolder() && !isPackingLeftover(entry.name))
            result.files.emplace_back(entry.name, &entry);
    // The candidate top is the first file's first folder, and every file must start with it.
    // "WEB/a.usfm" and "WEB/b/c.usfm" give top "WEB/" and names "a.usfm" and "b/c.usfm". A first
    // file with no '/', or any file outside WEB/, leaves the top empty and the names whole.
    if (!result.files.empty() && result.files.front().first.contains(QLatin1Char('/'))) {
        const QString top = result.files.front().first.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/');
        bool shared = true;
        for (const auto& file : result.files)
            shared = shared && file.first.startsWith(top);
        if (shared) {
            result.top = top;
            for (auto& file : result.files)
                file.first.remove(0, top.size());
        }
    }
    return result;
}

// Whether `name` is a file with one of `endings` right in `folder` ("" for the top, else ending in '/').
bool isBookIn(const QString& name, const QString& folder, std::initializer_list<const char*> endings)
{
    // The part after `folder` may hold no '/', so with folder "books/" the name "books/GEN.usfm"
    // counts and "books/old/GEN.usfm" does not.
    return name.startsWith(folder) && !QStringView(name).mid(folder.size()).contains(QLatin1Char('/'))
           && endsWithAny(name, endings);
}

// The one folder that holds every file with one of `endings` (as books are kept, in one folder),
// when there are such files and they are not spread over several folders.
std::optional<QString> oneFolderOf(const ZipFiles& files, std::initializer_list<const char*> endings)
{
    // The first matching file sets the folder: its parent with the trailing '/', or empty at the
    // top. A match in another parent gives nullopt, and so does no match at all. "a/GEN.usfm" with
    // "a/EXO.usfm" gives "a/"; with "b/EXO.usfm" it gives nothing.
    std::optional<QString> folder;
    for (const auto& [name, entry] : files.files) {
        if (!endsWithAny(name, endings))
            continue;
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        const QString parent = slash < 0 ? QString() : name.left(slash + 1);
        if (folder && *folder != parent)
            return std::nullopt;
        folder = parent;
    }
    return folder;
}

// What a refused zip holds, for its message: a few names and how many there are.
QString contentsOf(const ZipFiles& files)
{
    if (files.files.empty())
        return QStringLiteral("nothing but folders");
    QStringList names;
    for (const auto& file : files.files) {
        // At the sixth file the list stops with the count of all files, so seven files show five
        // names and "… (7 files)"; five or fewer show every name and no count. Names get `top`
        // back so they read as they are in the zip.
        if (names.size() == 5) {
            names << QStringLiteral("… (%1 files)").arg(files.files.size());
            break;
        }
        names << files.top + file.first;
    }
    return names.join(QStringLiteral(", "));
}

// A zip unpacked into a private temporary folder, removed with the object.
class UnpackedZip {
public:
    // QTemporaryDir replaces the trailing XXXXXX to make a new folder in the system's temporary
    // folder. The archive is held by reference and must outlive this object, as it does in
    // readZip, where it is made first.
    UnpackedZip(ZipArchive& archive, const QString& zipPath, const QString& top)
        : archive_(archive),
          zipPath_(zipPath),
          top_(top),
          folder_(QDir::temp().filePath(QStringLiteral("pustakora-zip-XXXXXX")))
    {
        if (!folder_.isValid())
            fail(QStringLiteral("cannot make a temporary folder to unpack %1 in: %2").arg(zipPath, folder_.errorString()));
        // QTemporaryDir makes it for its owner alone; said again for systems where it is not so.
        QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString path() const { return folder_.path(); }

    // The entry is written at its name below `top`, so the folder's layout matches the names in
    // ZipFiles and the paths the readers are given.
    void unpack(const ZipEntry& entry) { archive_.unpack(entry, folder_.filePath(entry.name.mid(top_.size()))); }
    void unpack(const std::vector<const ZipEntry*>& entries)
    {
        for (const ZipEntry* entry : entries)
            unpack(*entry);
    }

    // A message or a place that names the private folder names the zip instead.
    QString shown(QString text) const
    {
        // Only the folder path followed by '/' is replaced, so a temporary
        // ".../pustakora-zip-abc/GEN.usx" becomes "bible.zip/WEB/GEN.usx" when the top is WEB/.
        return text.replace(folder_.path() + QLatin1Char('/'), zipPath_ + QLatin1Char('/') + top_);
    }

private:
    ZipArchive& archive_;
    QString zipPath_;
    QString top_;
    // Removed with its contents when destroyed, which happens on every way out of readZip, an
    // exception included.
    QTemporaryDir folder_;
};

// --- DBL text bundles -------------------------------------------------------------------------

struct DblFacts {
    QString iso;                           // ISO 639-3
    QString script;                        // ISO 15924
    std::map<QString, QString> shortNames; // by USFM book code
};

// The facts of a bundle's metadata.xml. Version 1 keeps the names as bookNames/book[@code];
// version 2 as names/name[@id], tied to books by a publication's structure/content (role, name).
DblFacts readDblMetadata(const QString& file)
{
    // Walks the document once, keeping `path` as the names of the open elements from the root. The
    // joined path is compared against full paths, so an element of the same name elsewhere is
    // ignored. Version 1 names go straight into the facts; version 2 names and publication
    // contents are gathered and joined after the walk.
    const XmlDocument document = loadXmlDocument(file);
    XmlCursor cursor(document);
    QXmlStreamReader& xml = cursor.reader();
    DblFacts facts;
    QStringList path;
    QString bookCode;                           // version 1
    QString nameId;                             // version 2
    std::map<QString, QString> namesById;       // version 2
    std::map<QString, QString> defaultContents; // name id -> role, of the default publication
    std::map<QString, QString> otherContents;   // of any publication
    // Set at each publication's start and kept until the next one, so each content element is
    // filed under the publication it appears in.
    bool inDefaultPublication = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            if (path.isEmpty() && name != QLatin1String("DBLMetadata"))
                cursor.failHere(QStringLiteral("metadata.xml is no DBL metadata (its root is <%1>)").arg(name));
            path << name;
            const QString at = path.join(QLatin1Char('/'));
            const QXmlStreamAttributes attributes = xml.attributes();
            if (at == QLatin1String("DBLMetadata/language/iso"))
                facts.iso = xml.readElementText().trimmed();
            else if (at == QLatin1String("DBLMetadata/language/scriptCode"))
                facts.script = xml.readElementText().trimmed();
            else if (at == QLatin1String("DBLMetadata/bookNames/book"))
                bookCode = attributes.value(QLatin1String("code")).toString().trimmed().toUpper();
            else if (at == QLatin1String("DBLMetadata/bookNames/book/short") && !bookCode.isEmpty())
                facts.shortNames[bookCode] = xml.readElementText().simplified();
            else if (at == QLatin1String("DBLMetadata/names/name"))
                nameId = attributes.value(QLatin1String("id")).toString();
            else if (at == QLatin1String("DBLMetadata/names/name/short") && !nameId.isEmpty())
                namesById[nameId] = xml.readElementText().simplified();
            else if (at == QLatin1String("DBLMetadata/publications/publication"))
                inDefaultPublication = attributes.value(QLatin1String("default")) == QLatin1String("true");
            else if (path.size() >= 4 && path[1] == QLatin1String("publications") && name == QLatin1String("content")) {
                // A content element at any depth below a publication ties a name id to a book: the
                // upper-cased role is the book code, and the name attribute is the id. emplace
                // keeps the first role for an id seen twice.
                const QString role = attributes.value(QLatin1String("role")).toString().trimmed().toUpper();
                const QString nameOf = attributes.value(QLatin1String("name")).toString();
                if (!role.isEmpty() && !nameOf.isEmpty()) {
                    (inDefaultPublication ? defaultContents : otherContents).emplace(nameOf, role);
                }
            }
            // readElementText() has left the element's end behind.
            if (xml.tokenType() == QXmlStreamReader::EndElement)
                path.removeLast();
        } else if (token == QXmlStreamReader::EndElement) {
            path.removeLast();
        }
    }
    cursor.checkWellFormed();

    // The default publication's contents win. Only when it gave none are the contents of all other
    // publications used.
    const std::map<QString, QString>& contents = defaultContents.empty() ? otherContents : defaultContents;
    // An id without content falls back to its own form, so "book-gen" gives "GEN". emplace leaves
    // untouched a version 1 name already stored for the same code.
    for (const auto& [id, shortName] : namesById) {
        QString code;
        if (const auto found = contents.find(id); found != contents.end())
            code = found->second;
        else if (id.startsWith(QLatin1String("book-")))
            code = id.mid(5).toUpper();
        if (!code.isEmpty() && !shortName.isEmpty())
            facts.shortNames.emplace(code, shortName);
    }
    return facts;
}

// An ISO 639-3 code as the catalogue and SWORD name the language: its two-letter code where it
// has one ("ind" -> "id"), a Chinese script added as the catalogue has it ("zh_Hans").
QString languageOf(const DblFacts& facts)
{
    // Lowercased, mapped from an individual language to its macrolanguage, then shortened to Qt's
    // two-letter code when Qt knows the language and has one; otherwise the three letters stay.
    // "arb" becomes "ara" and then "ar"; "cmn" with script "Hant" becomes "zh_Hant". An empty ISO
    // code gives an empty language.
    QString iso = facts.iso.toLower();
    if (iso.isEmpty())
        return {};
    // DBL names the language itself where ISO 639-3 has one inside a macrolanguage (Standard
    // Arabic, Mandarin, Iranian Persian); Qt and SWORD know the macrolanguage's code.
    static const std::map<QString, QString> macrolanguages = {
        {QStringLiteral("arb"), QStringLiteral("ara")}, {QStringLiteral("cmn"), QStringLiteral("zho")},
        {QStringLiteral("pes"), QStringLiteral("fas")}, {QStringLiteral("prs"), QStringLiteral("fas")},
        {QStringLiteral("zsm"), QStringLiteral("msa")}, {QStringLiteral("swh"), QStringLiteral("swa")},
        {QStringLiteral("npi"), QStringLiteral("nep")}, {QStringLiteral("ekk"), QStringLiteral("est")},
        {QStringLiteral("lvs"), QStringLiteral("lav")}, {QStringLiteral("uzn"), QStringLiteral("uzb")},
        {QStringLiteral("azj"), QStringLiteral("aze")}, {QStringLiteral("khk"), QStringLiteral("mon")},
        {QStringLiteral("ory"), QStringLiteral("ori")}, {QStringLiteral("pbt"), QStringLiteral("pus")},
        {QStringLiteral("plt"), QStringLiteral("mlg")}, {QStringLiteral("ydd"), QStringLiteral("yid")},
    };
    if (const auto macro = macrolanguages.find(iso); macro != macrolanguages.end())
        iso = macro->second;
    QString code = iso;
    const QLocale::Language language = QLocale::codeToLanguage(iso, QLocale::ISO639Part3);
    if (language != QLocale::AnyLanguage) {
        const QString twoLetters = QLocale::languageToCode(language, QLocale::ISO639Part1);
        if (!twoLetters.isEmpty())
            code = twoLetters;
    }
    if (code == QLatin1String("zh") && (facts.script == QLatin1String("Hans") || facts.script == QLatin1String("Hant")))
        code += QLatin1Char('_') + facts.script;
    return code;
}

// Only metadata.xml and the .usx files right in `usxFolder` are unpacked, so other files of the
// bundle are never written. Names whose code has no canon index are dropped, and ownBookNamesFrom
// is set only when ownBookNames ends up non-empty.
void readDblBundle(UnpackedZip& unpacked, const ZipFiles& files, const QString& usxFolder, ScriptureText& text,
                   const BookProgress& onBook)
{
    unpacked.unpack(files.where([](const QString& n) { return n == QLatin1String("metadata.xml"); }));
    unpacked.unpack(files.where([&](const QString& n) {
        return n.startsWith(usxFolder) && !n.mid(usxFolder.size()).contains(QLatin1Char('/')) && endsWithAny(n, {".usx"});
    }));
    // The language and the names come before the books: the names are chosen before the first
    // book is written.
    const DblFacts facts = readDblMetadata(QDir(unpacked.path()).filePath(QStringLiteral("metadata.xml")));
    text.language = languageOf(facts);
    for (const auto& [code, name] : facts.shortNames) {
        const int index = canonIndexOfUsfmCode(code);
        if (index >= 0)
            text.ownBookNames[index] = name;
    }
    if (!text.ownBookNames.empty())
        text.ownBookNamesFrom = QStringLiteral("the bundle's metadata.xml");
    readUsx(QDir(unpacked.path()).filePath(usxFolder), text, onBook);
}

// --- SWORD module zips -------------------------------------------------------------------------

void readSwordZip(UnpackedZip& unpacked, const ZipFiles& files, const QString& zipPath, const QString& module,
                  ScriptureText& text, const BookProgress& onBook)
{
    // Takes only the .conf files right in mods.d/, stripping the seven characters of "mods.d/"
    // before looking for another '/'. Each is checked in the folder, but messages name it by its
    // place in the zip, and this happens before any module data is unpacked.
    const std::vector<const ZipEntry*> confs = files.where([](const QString& n) {
        return n.startsWith(QLatin1String("mods.d/")) && !n.mid(7).contains(QLatin1Char('/')) && endsWithAny(n, {".conf"});
    });
    unpacked.unpack(confs);
    for (const ZipEntry* conf : confs)
        checkSwordConf(QDir(unpacked.path()).filePath(conf->name.mid(files.top.size())),
                       zipPath + QLatin1Char('/') + conf->name, QStringLiteral("zip"));
    // Everything under modules/ is unpacked, the data of every module, and only then is the module
    // chosen.
    unpacked.unpack(files.where([](const QString& n) { return n.startsWith(QLatin1String("modules/")); }));

    SwordSource sword(unpacked.path());
    sword.read(chooseModule(sword, zipPath, module), text, onBook);
}

} // namespace

std::optional<ModuleChoice> zipModuleChoice(const QString& name)
{
    // Kept only when the part before the module names an existing file that starts as a zip. When
    // splitModuleChoice gives nothing, or the part names a folder, the result is nullopt.
    std::optional<ModuleChoice> choice = splitModuleChoice(name);
    if (choice && !(QFileInfo(choice->container).isFile() && startsAsZip(choice->container)))
        choice.reset();
    return choice;
}

void readZip(const QString& path, const QString& module, ScriptureText& text, const BookProgress& onBook, QString* format,
             ZipLimits limits)
{
    // The archive refuses a bad zip before any temporary folder is made. It is declared first so
    // that it outlives `unpacked`, which holds it by reference.
    ZipArchive archive(path, limits);
    const ZipFiles files = filesOf(archive);
    UnpackedZip unpacked(archive, path, files.top);
    auto under = [&](const char* folder) {
        return !files.where([&](const QString& n) { return n.startsWith(QLatin1String(folder)); }).empty();
    };
    auto isXml = [](const QString& n) { return endsWithAny(n, {".xml", ".osis"}); };
    const bool moduleZip = under("mods.d/");
    // Naming a module is allowed only for a zip with mods.d/; other zips are refused before
    // anything is unpacked.
    if (!module.isEmpty() && !moduleZip)
        fail(QStringLiteral("%1 holds no SWORD modules to choose %2 from").arg(path, module));

    // Books are handed over while the folder is there, each saying where it is in the zip rather
    // than in the folder.
    struct ShownWhere final : BookSink {
        BookSink* next;
        const UnpackedZip& unpacked;
        ShownWhere(BookSink* n, const UnpackedZip& u) : next(n), unpacked(u) {}
        void begin(const ScriptureText& source) override { next->begin(source); }
        void take(const ScriptureText& source, SourceBook&& book) override
        {
            // Rewrites each book's place from the temporary folder to the zip before the next sink
            // sees it.
            book.where = unpacked.shown(book.where);
            next->take(source, std::move(book));
        }
    };
    // The caller's sink is remembered, and the wrapper is put in only when there is one. Every way
    // out below puts the caller's sink back, since the wrapper dies with this call.
    BookSink* const sink = text.sink;
    ShownWhere shownWhere(sink, unpacked);
    if (sink)
        text.sink = &shownWhere;
    try {
        std::optional<QString> books;
        // Kinds are tried in this order and the first that fits wins. A DBL bundle needs
        // metadata.xml at the top and a USX_1 folder, with release/USX_1/ preferred. A zip with
        // mods.d/ and .usfm files reads as SWORD, and USFM beats USX when each sits in one folder.
        if (files.has(QStringLiteral("metadata.xml")) && (under("release/USX_1/") || under("USX_1/"))) {
            readDblBundle(unpacked, files,
                          under("release/USX_1/") ? QStringLiteral("release/USX_1/") : QStringLiteral("USX_1/"), text,
                          onBook);
            *format = QStringLiteral("DBL text bundle");
        } else if (moduleZip) {
            readSwordZip(unpacked, files, path, module, text, onBook);
            *format = QStringLiteral("SWORD module (a zip)");
        } else if ((books = oneFolderOf(files, {".usfm", ".sfm"}))) {
            // `books` was set in the condition; only the USFM files of that folder are unpacked,
            // not the rest of the zip.
            unpacked.unpack(files.where([&](const QString& n) { return isBookIn(n, *books, {".usfm", ".sfm"}); }));
            readUsfm(QDir(unpacked.path()).filePath(*books), text, onBook);
            *format = QStringLiteral("USFM (a zip of books)");
        } else if ((books = oneFolderOf(files, {".usx"}))) {
            unpacked.unpack(files.where([&](const QString& n) { return isBookIn(n, *books, {".usx"}); }));
            readUsx(QDir(unpacked.path()).filePath(*books), text, onBook);
            *format = QStringLiteral("USX (a zip of books)");
        } else if (files.where(isXml).size() == 1) {
            // Reached only with exactly one .xml or .osis file in the zip. A metadata.xml beside
            // another XML file makes two, and the zip is refused.
            const ZipEntry* entry = files.where(isXml).front();
            unpacked.unpack(*entry);
            const XmlDocument document = loadXmlDocument(QDir(unpacked.path()).filePath(entry->name.mid(files.top.size())));
            switch (xmlKindOf(document)) {
            case XmlKind::Osis:
                readOsis(document, text, onBook);
                *format = QStringLiteral("OSIS XML (in a zip)");
                break;
            case XmlKind::Zefania:
                readZefania(document, text, onBook);
                *format = QStringLiteral("Zefania XML (in a zip)");
                break;
            case XmlKind::Usx:
                readUsxBook(document, text, onBook);
                *format = QStringLiteral("USX (a zip of books)");
                break;
            }
        } else {
            fail(QStringLiteral("%1 is no DBL text bundle, SWORD module zip, nor a zip of USFM, USX, OSIS or Zefania "
                                "files; it holds %2")
                     .arg(path, contentsOf(files)));
        }
        // handOverBooks runs while the wrapper is in place and the folder still exists. Then the
        // caller's sink returns, and the places of the books kept in `text` are rewritten as well.
        handOverBooks(text);
        text.sink = sink;
        for (SourceBook& book : text.books)
            book.where = unpacked.shown(book.where);
    } catch (const ImportError& error) {
        text.sink = sink;
        // An import error is raised again with the folder's paths in its message turned into the
        // zip's. Any other exception passes on unchanged once the sink is restored.
        fail(unpacked.shown(QString::fromStdString(error.what())));
    } catch (...) {
        text.sink = sink;
        throw;
    }
}

ScriptureText readZip(const QString& path, const QString& module, const BookProgress& onBook, QString* format,
                      ZipLimits limits)
{
    // Fills a fresh text through the overload above and returns it.
    ScriptureText text;
    readZip(path, module, text, onBook, format, limits);
    return text;
}

} // namespace import
