// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/cli/Importer.h"

#include "import/BookNames.h"
#include "import/EditionWriter.h"
#include "import/ImportError.h"
#include "import/cli/Progress.h"
#include "import/sources/SourceFacts.h"
#include "import/sources/SourceReader.h"
#include "import/sources/SwordFolders.h"
#include "import/sources/SwordSource.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace import {

namespace {

struct TableCounts {
    qsizetype rows = 0;
    int books = 0;
    int chapters = 0;
};

std::vector<EditionRow> makeRows(const TableRequest& request, const ScriptureText& text, const BookNames& names,
                                 TableCounts& counts, const std::function<void(const QString&)>& note)
{
    std::vector<const SourceBook*> books;
    for (const SourceBook& book : text.books) {
        // A book the source numbers but nobody can name is not left out without a word.
        if (book.unknown && !book.verses.empty()) {
            if (!request.allBooks)
                fail(QStringLiteral("%1: %2 is not a book this program knows; --all-books writes it as \"%3\"")
                         .arg(book.where, book.osisId, bookNameFor(names, book)));
            note(QStringLiteral("%1: %2, not a book this program knows, is written as \"%3\"")
                     .arg(book.where, book.osisId, bookNameFor(names, book)));
        }
        if ((request.allBooks || book.canonIndex >= 0) && !book.verses.empty())
            books.push_back(&book);
    }
    if (!request.allBooks)
        std::stable_sort(books.begin(), books.end(),
                         [](const SourceBook* a, const SourceBook* b) { return a->canonIndex < b->canonIndex; });
    if (books.empty())
        fail(QStringLiteral("%1 holds no verses of the 66 books%2")
                 .arg(request.source, request.allBooks ? QString() : QStringLiteral(" (--all-books takes any book)")));

    std::vector<EditionRow> rows;
    std::map<QString, QString> nameOwner;
    for (const SourceBook* book : books) {
        const QString name = bookNameFor(names, *book);
        const auto [owner, fresh] = nameOwner.emplace(name, book->osisId);
        if (!fresh)
            fail(QStringLiteral("books %1 and %2 would both be named \"%3\" in %4")
                     .arg(owner->second, book->osisId, name, request.table));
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
    SwordSource sword;
    const std::vector<ModuleInfo> modules = sword.bibleModules();
    if (modules.empty()) {
        out << noModulesNote();
        return 0;
    }
    qsizetype width = 6;
    for (const ModuleInfo& m : modules)
        width = std::max(width, m.name.size());
    out << QStringLiteral("Module").leftJustified(width + 2) << "Language  Description\n";
    for (const ModuleInfo& m : modules)
        out << m.name.leftJustified(width + 2) << m.language.leftJustified(10) << m.description << '\n';
    return 0;
}

int inspect(const TableRequest& request, QTextStream& out)
{
    Progress progress;
    SourceReader sources([&](const QString& source, const QString& book) {
        progress.step(QStringLiteral("Reading %1: %2").arg(source, book));
    });
    const SourceFacts facts = inspectSource(sources, request);
    progress.clear();

    auto line = [&](const char* label, const QString& value) {
        out << QString::fromLatin1(label).leftJustified(13) << value << '\n';
    };
    line("Source:", facts.source);
    line("Format:", facts.format);
    line("Language:", facts.language.isEmpty() ? QStringLiteral("(not given)") : facts.language);
    line("Books:", QString::number(facts.books.size()));
    line("Chapters:", QString::number(facts.chapters));
    line("Verses:", QString::number(facts.verses));
    if (!facts.firstReference.isEmpty())
        line("First verse:", facts.firstReference + QStringLiteral("  ") + facts.firstText);
    line("Book names:", facts.namesFrom);
    qsizetype width = 0;
    for (const SourceFacts::Book& book : facts.books)
        width = std::max(width, book.osisId.size());
    for (const SourceFacts::Book& book : facts.books)
        out << "  " << book.osisId.leftJustified(width + 2) << book.name << "  (" << book.chapters
            << (book.chapters == 1 ? " chapter, " : " chapters, ") << book.verses
            << (book.verses == 1 ? " verse)" : " verses)") << '\n';
    for (const QString& warning : facts.warnings)
        out << "Warning: " << warning << '\n';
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
    if (invocation.mode == Invocation::Mode::Inspect)
        return inspect(invocation.requests.front(), out);

    const std::vector<TableRequest> requests
        = invocation.mode == Invocation::Mode::Map ? readMapFile(invocation.mapFile) : invocation.requests;
    Progress progress;
    SourceReader sources([&](const QString& source, const QString& book) {
        progress.step(QStringLiteral("Reading %1: %2").arg(source, book));
    });
    auto note = [&](const QString& line) {
        progress.clear();
        err << "pustakora-import: note: " << line << '\n';
        err.flush();
    };
    EditionWriter writer(invocation.database);
    writer.begin();
    TableCounts total;
    for (const TableRequest& request : requests) {
        const ScriptureText& text = sources.read(request.source);
        const BookNames names = chooseBookNames(request, text, note);
        if (text.verseZeroTextsLeftOut > 0)
            note(QStringLiteral("%1: %2 verse 0 text(s) left out (a chapter's title before its first verse)")
                     .arg(request.source)
                     .arg(text.verseZeroTextsLeftOut));
        TableCounts counts;
        const std::vector<EditionRow> rows = makeRows(request, text, names, counts, note);
        writer.replaceTable(request.table, rows, [&](const QString& book) {
            progress.step(QStringLiteral("Writing %1: %2").arg(request.table, book));
        });
        total.rows += counts.rows;
        total.books += counts.books;
        total.chapters += counts.chapters;
    }
    writer.commit();
    progress.clear();

    const QString tables = requests.size() == 1 ? requests.front().table : QStringLiteral("%1 tables").arg(requests.size());
    out << summaryLine(tables, invocation.database, total.rows, total.books, total.chapters, progress.seconds());
    for (const QString& line : writer.notes())
        err << "pustakora-import: note: " << line << '\n';
    return 0;
}

} // namespace import
