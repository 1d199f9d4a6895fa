/*
 * Runs one command line: help and the module list are printed directly, and an import turns each
 * table request, from the command line or a map file, into rows for one EditionWriter. A Run holds
 * what the requests share: each source is read once and cached under the name given, and SWORD is
 * opened only for a name that is neither a file nor a folder. All tables are replaced between a
 * single begin() and commit(), so an ImportError or Interrupted thrown by any request leaves
 * commit() unreached. Counts from makeRows are summed for the summary line.
 */
#include "import/Importer.h"

#include "import/Canon.h"
#include "import/EditionTables.h"
#include "import/EditionWriter.h"
#include "import/ImportError.h"
#include "import/Progress.h"
#include "import/SwordLibrary.h"
#include "import/UsfmSource.h"
#include "import/XmlSource.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace import {

namespace {

class Run {
public:
    Run(QTextStream& err) : err_(err) {}

    // Constructed on first use, so a run that reads only files and folders never builds a
    // SwordLibrary.
    SwordLibrary& sword()
    {
        if (!sword_)
            sword_ = std::make_unique<SwordLibrary>();
        return *sword_;
    }

    // Tried in this order: a folder or a USFM file, then any other existing file as OSIS or
    // Zefania XML, and only then a SWORD module, so a file in the working directory named like a
    // module wins. A second request for the same name returns the cached text without reading
    // again; the reference stays valid because std::map keeps its elements in place as others are
    // added.
    const ScriptureText& source(const QString& name)
    {
        const auto found = sources_.find(name);
        if (found != sources_.end())
            return found->second;
        auto onBook = [&](const QString& book) { progress_.step(QStringLiteral("Reading %1: %2").arg(name, book)); };
        const QFileInfo info(name);
        ScriptureText text;
        if (info.isDir() || (info.isFile() && isUsfmFile(name))) {
            text = readUsfm(name, onBook);
        } else if (info.exists()) {
            text = xmlKindOf(name) == XmlKind::Osis ? readOsis(name, onBook) : readZefania(name, onBook);
        } else if (sword().hasModule(name)) {
            text = sword().read(name, onBook);
        } else {
            fail(QStringLiteral("no SWORD module, file or folder named %1 (pustakora-import --list shows the installed "
                                "modules)")
                     .arg(name));
        }
        return sources_.emplace(name, std::move(text)).first->second;
    }

    // The 66 names and the locale the names of other books come from (empty: English).
    std::pair<QStringList, QString> bookNames(const TableRequest& request, const ScriptureText& text)
    {
        QStringList names;
        QString locale;
        const QString& choice = request.bookNames;
        // A choice that is an existing file, or that holds a slash or a dot, is taken as a file
        // even when it is missing, so "names.txt" fails with the open error instead of being tried
        // as a locale.
        if (!choice.isEmpty() && (QFileInfo(choice).isFile() || choice.contains(QLatin1Char('/')) || choice.contains(QLatin1Char('.')))) {
            names = namesFromFile(choice);
        } else if (!choice.isEmpty()) {
            const std::optional<QStringList> fromLocale = SwordLibrary::localeBookNames(choice);
            if (!fromLocale)
                fail(QStringLiteral("SWORD has no locale named %1 and there is no file of that name; the locales are in "
                                    "/usr/share/sword/locales.d")
                         .arg(choice));
            names = *fromLocale;
            locale = choice;
        } else {
            // A declared language such as "pt-BR" is looked up as the locale "pt_BR"; an empty one
            // goes straight to English with no note.
            QString language = text.language;
            language.replace(QLatin1Char('-'), QLatin1Char('_'));
            std::optional<QStringList> fromLocale;
            if (!language.isEmpty())
                fromLocale = SwordLibrary::localeBookNames(language);
            if (!fromLocale) {
                if (!language.isEmpty())
                    err_ << "pustakora-import: note: SWORD has no book names for the language \"" << text.language
                         << "\" of " << request.source << "; English names are used (see --book-names)\n";
                // locale stays empty here, so books outside the 66 keep their englishName in
                // makeRows.
                fromLocale = SwordLibrary::localeBookNames(QStringLiteral("en"));
            } else {
                locale = language;
            }
            names = *fromLocale;
        }
        // Overrides come last and count from 1: number 1 replaces the name at index 0, Genesis.
        for (const auto& [number, name] : request.bookOverrides)
            names[number - 1] = name;
        return {names, locale};
    }

    Progress& progress() { return progress_; }

private:
    // The file must be UTF-8 with exactly canonBookCount lines; a BOM, CRLF endings and one final
    // newline are accepted. For "Genesis\r\n...Revelation\r\n" the split gives one extra empty
    // element, which is dropped, and each \r is chopped. Names keep their spaces, but one made
    // only of spaces is refused with its 1-based line and the book's English name.
    static QStringList namesFromFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read the book names file %1: %2").arg(path, file.errorString()));
        // Stateless, so hasError() after this one call covers an invalid sequence anywhere in the
        // file.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(file.readAll());
        if (decoder.hasError())
            fail(QStringLiteral("book names file %1 is not UTF-8 text").arg(path));
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        QStringList lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        for (QString& line : lines)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        if (lines.size() != canonBookCount)
            fail(QStringLiteral("book names file %1 has %2 lines; it needs 66, one name a line, Genesis to Revelation")
                     .arg(path)
                     .arg(lines.size()));
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].trimmed().isEmpty())
                fail(QStringLiteral("%1:%2: empty book name (%3)").arg(path).arg(i + 1).arg(QLatin1String(canonBooks[i].englishName)));
        return lines;
    }

    QTextStream& err_;
    std::unique_ptr<SwordLibrary> sword_;
    std::map<QString, ScriptureText> sources_;
    Progress progress_;
};

struct TableCounts {
    qsizetype rows = 0;
    int books = 0;
    int chapters = 0;
};

// Keeps books that have verses, only the 66 unless allBooks. With allBooks the source's order
// stays; otherwise a stable sort by canonIndex gives canonical order. The chapter count rises each
// time the chapter differs from the previous kept verse, so 1:1, 1:2, 2:1 counts 2, and a chapter
// whose verses all lacked text is not counted.
std::vector<EditionRow> makeRows(const TableRequest& request, const ScriptureText& text, const QStringList& names,
                                 const QString& locale, TableCounts& counts)
{
    std::vector<const SourceBook*> books;
    for (const SourceBook& book : text.books)
        if ((request.allBooks || book.canonIndex >= 0) && !book.verses.empty())
            books.push_back(&book);
    if (!request.allBooks)
        std::stable_sort(books.begin(), books.end(), [](const SourceBook* a, const SourceBook* b) { return a->canonIndex < b->canonIndex; });
    if (books.empty())
        fail(QStringLiteral("%1 holds no verses of the 66 books%2").arg(request.source, request.allBooks ? QString() : QStringLiteral(" (--all-books takes any book)")));

    std::vector<EditionRow> rows;
    std::map<QString, QString> nameOwner;
    for (const SourceBook* book : books) {
        QString name;
        if (book->canonIndex >= 0)
            name = names[book->canonIndex];
        else
            name = locale.isEmpty() ? book->englishName : SwordLibrary::localeBookName(locale, book->englishName);
        // Maps each table name to the first book given it and refuses a second book with the same
        // name, for example one produced by an override or a locale's translation.
        const auto [owner, fresh] = nameOwner.emplace(name, book->osisId);
        if (!fresh)
            fail(QStringLiteral("books %1 and %2 would both be named \"%3\" in %4").arg(owner->second, book->osisId, name, request.table));
        counts.books += 1;
        int lastChapter = 0;
        for (const SourceVerse& verse : book->verses) {
            if (verse.chapter != lastChapter) {
                counts.chapters += 1;
                lastChapter = verse.chapter;
            }
            rows.push_back({name, verse.chapter, verse.verse, verse.text});
        }
    }
    counts.rows = static_cast<qsizetype>(rows.size());
    return rows;
}

int listModules(QTextStream& out)
{
    SwordLibrary sword;
    const std::vector<ModuleInfo> modules = sword.bibleModules();
    if (modules.empty()) {
        out << "No SWORD Bible modules are installed (Debian: sword-text-*; others: installmgr).\n";
        return 0;
    }
    // At least as wide as the "Module" heading, plus two spaces; the language column is 10 wide to
    // match "Language  ".
    qsizetype width = 6;
    for (const ModuleInfo& m : modules)
        width = std::max(width, m.name.size());
    out << QStringLiteral("Module").leftJustified(width + 2) << "Language  Description\n";
    for (const ModuleInfo& m : modules)
        out << m.name.leftJustified(width + 2) << m.language.leftJustified(10) << m.description << '\n';
    return 0;
}

} // namespace

int runInvocation(const Invocation& invocation, QTextStream& out, QTextStream& err)
{
    if (invocation.mode == Invocation::Mode::Help) {
        out << helpText();
        return 0;
    }
    if (invocation.mode == Invocation::Mode::List)
        return listModules(out);

    const std::vector<TableRequest> requests
        = invocation.mode == Invocation::Mode::Map ? readMapFile(invocation.mapFile) : invocation.requests;
    Run run(err);
    EditionWriter writer(invocation.database);
    // Begun once before any table is replaced and committed once after the last, so the requests
    // are written together, or commit() is never reached when one throws.
    writer.begin();
    TableCounts total;
    for (const TableRequest& request : requests) {
        const ScriptureText& text = run.source(request.source);
        const auto [names, locale] = run.bookNames(request, text);
        TableCounts counts;
        const std::vector<EditionRow> rows = makeRows(request, text, names, locale, counts);
        writer.replaceTable(request.table, rows, [&](const QString& book) {
            run.progress().step(QStringLiteral("Writing %1: %2").arg(request.table, book));
        });
        total.rows += counts.rows;
        total.books += counts.books;
        total.chapters += counts.chapters;
    }
    writer.commit();
    // Cleared before the summary so the summary does not print over a half-erased progress line.
    run.progress().clear();

    const QString tables = requests.size() == 1 ? requests.front().table : QStringLiteral("%1 tables").arg(requests.size());
    out << summaryLine(tables, invocation.database, total.rows, total.books, total.chapters, run.progress().seconds());
    if (!writer.note().isEmpty())
        err << "pustakora-import: note: " << writer.note() << '\n';
    return 0;
}

} // namespace import
