// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/run/ImportRun.h"

#include "import/BookNames.h"
#include "import/EditionWriter.h"
#include "import/ImportError.h"
#include "import/sources/SourceReader.h"

#include <algorithm>
#include <functional>
#include <map>

namespace import {

namespace {

std::vector<EditionRow> makeRows(const TableRequest& request, const ScriptureText& text, const BookNames& names,
                                 ImportTotals& counts, const std::function<void(const QString&)>& note)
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

} // namespace

ImportResult importTables(const QString& database, const std::vector<TableRequest>& requests, const ImportListener& listener)
{
    SourceReader sources([&](const QString& source, const QString& book) {
        if (listener.reading)
            listener.reading(source, book);
    });
    auto note = [&](const QString& line) {
        if (listener.note)
            listener.note(line);
    };
    EditionWriter writer(database);
    writer.begin();
    ImportResult result;
    for (const TableRequest& request : requests) {
        const ScriptureText& text = sources.read(request.source);
        const BookNames names = chooseBookNames(request, text, note);
        if (text.verseZeroTextsLeftOut > 0)
            note(QStringLiteral("%1: %2 verse 0 text(s) left out (a chapter's title before its first verse)")
                     .arg(request.source)
                     .arg(text.verseZeroTextsLeftOut));
        ImportTotals counts;
        const std::vector<EditionRow> rows = makeRows(request, text, names, counts, note);
        writer.replaceTable(request.table, rows, [&](const QString& book) {
            if (listener.writing)
                listener.writing(request.table, book);
        });
        result.totals.rows += counts.rows;
        result.totals.books += counts.books;
        result.totals.chapters += counts.chapters;
    }
    writer.commit();
    result.writerNotes = writer.notes();
    return result;
}

} // namespace import
