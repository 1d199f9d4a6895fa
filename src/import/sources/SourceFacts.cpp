// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/SourceFacts.h"

#include "import/BookNames.h"

#include <algorithm>

namespace import {

SourceFacts inspectSource(SourceReader& reader, const TableRequest& request)
{
    SourceFacts facts;
    facts.source = request.source;
    const ScriptureText& text = reader.read(request.source);
    facts.format = reader.formatOf(request.source);
    facts.language = text.language;
    const BookNames names = chooseBookNames(request, text, [&](QString note) {
        // "Book names:" says where the names came from.
        if (note == namesTakenNote(request.table, text.ownBookNamesFrom))
            return;
        // The notes name the table first; an inspection may have none.
        if (request.table.isEmpty() && note.startsWith(QLatin1String(": ")))
            note.remove(0, 2);
        facts.warnings << note;
    });
    if (!request.bookNames.isEmpty())
        facts.namesFrom = request.bookNames;
    else if (names.sourceNames)
        facts.namesFrom = text.ownBookNamesFrom.isEmpty() ? QStringLiteral("the source's own") : text.ownBookNamesFrom;
    else if (!names.locale.isEmpty())
        facts.namesFrom = QStringLiteral("SWORD locale %1").arg(names.locale);
    else
        facts.namesFrom = QStringLiteral("English");

    // The books an import writes, in its order: the 66 in canonical order, or with --all-books
    // every book in the source's order.
    std::vector<const SourceBook*> books;
    for (const SourceBook& book : text.books) {
        if (book.verses.empty())
            continue;
        if (request.allBooks || book.canonIndex >= 0)
            books.push_back(&book);
        else
            ++facts.booksLeftOut;
    }
    if (!request.allBooks)
        std::stable_sort(books.begin(), books.end(),
                         [](const SourceBook* a, const SourceBook* b) { return a->canonIndex < b->canonIndex; });

    for (const SourceBook* book : books) {
        SourceFacts::Book found{book->osisId, bookNameFor(names, *book), 0, 0};
        int lastChapter = 0;
        for (const SourceVerse& verse : book->verses) {
            if (verse.chapter != lastChapter) {
                ++found.chapters;
                lastChapter = verse.chapter;
            }
            ++found.verses;
        }
        facts.chapters += found.chapters;
        facts.verses += found.verses;
        facts.books.push_back(found);
    }
    if (!books.empty()) {
        const SourceVerse& first = books.front()->verses.front();
        facts.firstReference = QStringLiteral("%1 %2:%3").arg(facts.books.front().name).arg(first.chapter).arg(first.verse);
        facts.firstText = first.text;
    }
    if (facts.booksLeftOut > 0)
        facts.warnings
            << QStringLiteral("%1 book(s) outside the 66 are left out (--all-books takes them)").arg(facts.booksLeftOut);
    if (books.empty())
        facts.warnings << QStringLiteral("%1 holds no verses%2; an import of it would fail")
                              .arg(request.source, request.allBooks ? QString() : QStringLiteral(" of the 66 books"));
    return facts;
}

} // namespace import
