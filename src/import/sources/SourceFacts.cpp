// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/SourceFacts.h"

#include "import/BookNames.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace import {

namespace {

// Keeps of each book only its counts and its first verse.
class FactsSink final : public BookSink {
public:
    // One kept book: its counts, its canon index for ordering, and its first verse for the sample
    // reference and text.
    struct Seen {
        SourceFacts::Book facts;
        int canonIndex;
        SourceVerse first;
    };

    FactsSink(const TableRequest& request, SourceFacts& facts) : request_(request), facts_(facts) {}

    void begin(const ScriptureText& source) override { chooseNames(source); }

    // chooseNames returns at once when names already exist, so the call here and the one in begin
    // pick the names only once, from the first source seen.
    void take(const ScriptureText& source, SourceBook&& book) override
    {
        chooseNames(source);
        // An empty book counts neither as kept nor as left out.
        if (book.verses.empty())
            return;
        // Without allBooks, a book with a negative canonIndex (outside the 66) is only counted, so
        // the warning can give the number.
        if (!request_.allBooks && book.canonIndex < 0) {
            ++facts_.booksLeftOut;
            return;
        }
        Seen seen{{book.osisId, bookNameFor(*names_, book), 0, 0}, book.canonIndex, book.verses.front()};
        // Chapters are counted as changes of chapter number from one verse to the next: chapters
        // 1,1,2 give 2 chapters and 3 verses, and 1,2,1 would give 3.
        int lastChapter = 0;
        for (const SourceVerse& verse : book.verses) {
            if (verse.chapter != lastChapter) {
                ++seen.facts.chapters;
                lastChapter = verse.chapter;
            }
            ++seen.facts.verses;
        }
        seen_.push_back(std::move(seen));
    }

    void chooseNames(const ScriptureText& source)
    {
        if (names_)
            return;
        // The note saying where the names were taken is dropped because namesFrom reports that
        // source already.
        names_ = chooseBookNames(request_, source, [&](const QString& note) {
            // "Book names:" says where the names came from.
            if (note != namesTakenNote(request_.table, source.ownBookNamesFrom))
                say(note);
        });
    }

    const BookNames& names() const { return *names_; }
    std::vector<Seen>& seen() { return seen_; }

    // Every warning of the inspection goes through here, from the naming code and from
    // inspectSource.
    void say(QString note)
    {
        // The notes name the table first; an inspection may have none.
        if (request_.table.isEmpty() && note.startsWith(QLatin1String(": ")))
            note.remove(0, 2);
        facts_.warnings << note;
    }

private:
    const TableRequest& request_;
    SourceFacts& facts_;
    std::optional<BookNames> names_;
    std::vector<Seen> seen_;
};

} // namespace

SourceFacts inspectSource(SourceReader& reader, const TableRequest& request)
{
    SourceFacts facts;
    facts.source = request.source;
    FactsSink sink(request, facts);
    ScriptureText text;
    text.sink = &sink;
    reader.stream(request.source, text);
    // Called again after streaming, so names() has a value even when no book reached the sink.
    sink.chooseNames(text);
    const BookNames& names = sink.names();
    facts.format = reader.formatOf(request.source);
    facts.language = text.language;
    // Precedence: names asked for explicitly, then the source's own, then a SWORD locale, then
    // English.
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
    std::vector<FactsSink::Seen>& books = sink.seen();
    // stable_sort keeps the source's order among books with the same canon index.
    if (!request.allBooks)
        std::stable_sort(books.begin(), books.end(),
                         [](const auto& a, const auto& b) { return a.canonIndex < b.canonIndex; });
    std::vector<int> written;
    for (const FactsSink::Seen& book : books) {
        facts.chapters += book.facts.chapters;
        facts.verses += book.facts.verses;
        facts.books.push_back(book.facts);
        written.push_back(book.canonIndex);
    }
    // written holds canon indexes in the order the books would be written.
    sayNotesOnMissingNames(names, written, [&](const QString& note) { sink.say(note); });
    if (!books.empty()) {
        const SourceVerse& first = books.front().first;
        // facts.books was filled in the same order as books, so its front names the same book as
        // books.front().
        facts.firstReference = QStringLiteral("%1 %2:%3").arg(facts.books.front().name).arg(first.chapter).arg(first.verse);
        facts.firstText = first.text;
    }
    if (facts.booksLeftOut > 0)
        facts.warnings
            << QStringLiteral("%1 book(s) outside the 66 are left out (--all-books takes them)").arg(facts.booksLeftOut);
    // With no verses kept, an import would fail, so the inspection says so ahead of time.
    if (books.empty())
        facts.warnings << QStringLiteral("%1 holds no verses%2; an import of it would fail")
                              .arg(request.source, request.allBooks ? QString() : QStringLiteral(" of the 66 books"));
    return facts;
}

} // namespace import
