// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/run/ImportRun.h"

#include "import/BookNames.h"
#include "import/EditionWriter.h"
#include "import/ImportError.h"
#include "import/run/CanonicalOrder.h"
#include "import/sources/SourceReader.h"

#include <map>
#include <optional>

namespace import {

namespace {

using Note = std::function<void(const QString&)>;

// One table filled from its source book by book: each book is named, counted and written as it
// comes (held back only to put the 66 in canonical order), then let go.
class TableFeed final : public BookSink {
public:
    TableFeed(const TableRequest& request, EditionWriter& writer, const ImportListener& listener, const Note& note)
        : request_(request), writer_(writer), listener_(listener), note_(note), order_([this](SourceBook&& book) {
              write(std::move(book));
          })
    {
    }

    void begin(const ScriptureText& source) override { chooseNames(source); }

    void take(const ScriptureText& source, SourceBook&& book) override
    {
        chooseNames(source);
        // A book the source numbers but nobody can name is not left out without a word.
        if (book.unknown && !book.verses.empty()) {
            if (!request_.allBooks)
                fail(QStringLiteral("%1: %2 is not a book this program knows; --all-books writes it as \"%3\"")
                         .arg(book.where, book.osisId, bookNameFor(*names_, book)));
            note_(QStringLiteral("%1: %2, not a book this program knows, is written as \"%3\"")
                      .arg(book.where, book.osisId, bookNameFor(*names_, book)));
        }
        // With --all-books every book stands where the source has it; otherwise the 66 alone, in
        // canonical order.
        if (request_.allBooks)
            write(std::move(book));
        else if (book.canonIndex >= 0)
            order_.take(source.booksToCome, std::move(book));
    }

    // After the source's last book: what can only be said once every book is known.
    void finish(const ScriptureText& source)
    {
        order_.finish();
        chooseNames(source);
        if (booksWritten_.empty())
            fail(QStringLiteral("%1 holds no verses of the 66 books%2")
                     .arg(request_.source, request_.allBooks ? QString() : QStringLiteral(" (--all-books takes any book)")));
        sayNotesOnMissingNames(*names_, booksWritten_, note_);
        if (source.verseZeroTextsLeftOut > 0)
            note_(QStringLiteral("%1: %2 verse 0 text(s) left out (a chapter's title before its first verse)")
                      .arg(request_.source)
                      .arg(source.verseZeroTextsLeftOut));
    }

    const ImportTotals& counts() const { return counts_; }

private:
    // The names come from the source's language and own names, which its reader knows before
    // the first book.
    void chooseNames(const ScriptureText& source)
    {
        if (!names_)
            names_ = chooseBookNames(request_, source, note_);
    }

    void write(SourceBook&& book)
    {
        if (book.verses.empty())
            return;
        const QString name = bookNameFor(*names_, book);
        const auto [owner, fresh] = nameOwner_.emplace(name, book.osisId);
        if (!fresh)
            fail(QStringLiteral("books %1 and %2 would both be named \"%3\" in %4")
                     .arg(owner->second, book.osisId, name, request_.table));
        counts_.books += 1;
        int lastChapter = 0;
        for (const SourceVerse& verse : book.verses) {
            if (verse.chapter != lastChapter) {
                counts_.chapters += 1;
                lastChapter = verse.chapter;
            }
        }
        counts_.rows += static_cast<qsizetype>(book.verses.size());
        booksWritten_.push_back(book.canonIndex);
        if (!tableStarted_) {
            writer_.startTable(request_.table);
            tableStarted_ = true;
        }
        writer_.writeBook(name, book.verses, [&](const QString& written) {
            if (listener_.writing)
                listener_.writing(request_.table, written);
        });
    }

    const TableRequest& request_;
    EditionWriter& writer_;
    const ImportListener& listener_;
    const Note& note_;
    CanonicalOrder order_;
    std::optional<BookNames> names_;
    std::map<QString, QString> nameOwner_;
    std::vector<int> booksWritten_;
    bool tableStarted_ = false;
    ImportTotals counts_;
};

} // namespace

ImportResult importTables(const QString& database, const std::vector<TableRequest>& requests, const ImportListener& listener)
{
    SourceReader sources([&](const QString& source, const QString& book) {
        if (listener.reading)
            listener.reading(source, book);
    });
    const Note note = [&](const QString& line) {
        if (listener.note)
            listener.note(line);
    };
    // A source that fills several tables (a mapping file may name one module for many) is read
    // once and kept whole for all of them: reading it again for each table would cost far more
    // than its memory.
    std::map<QString, int> tablesOf;
    for (const TableRequest& request : requests)
        ++tablesOf[request.source];

    EditionWriter writer(database);
    writer.begin();
    ImportResult result;
    for (const TableRequest& request : requests) {
        TableFeed feed(request, writer, listener, note);
        ScriptureText text;
        text.sink = &feed;
        text.canonicalOrderWanted = !request.allBooks;
        if (tablesOf[request.source] > 1)
            sources.read(request.source);
        sources.stream(request.source, text);
        feed.finish(text);
        result.totals.rows += feed.counts().rows;
        result.totals.books += feed.counts().books;
        result.totals.chapters += feed.counts().chapters;
    }
    writer.commit();
    result.writerNotes = writer.notes();
    return result;
}

} // namespace import
