// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace import {

// Hears the name of each book as a reader or the writer starts on it, for the progress line.
using BookProgress = std::function<void(const QString& book)>;

struct SourceVerse {
    int chapter;
    int verse;
    QString text;
};

// One book as a source holds it. canonIndex is 0..65 for the 66 books, -1 for any other book.
struct SourceBook {
    QString osisId;
    int canonIndex = -1;
    QString englishName; // for books outside the 66: the name used when no other is given
    std::vector<SourceVerse> verses;
    QString where; // where the book starts in the source, for messages
    // A book outside the 66 that the source numbers but this program cannot name (a Zefania
    // number past 66): refused unless every book is asked for.
    bool unknown = false;
};

struct ScriptureText;

// Hears a source's books one at a time, each when its reader has moved past it.
class BookSink {
public:
    virtual ~BookSink() = default;
    // Said by a reader that knows the source's language and own book names before its first
    // book and wants the names chosen then (the SWORD reader, before its second thread starts).
    virtual void begin(const ScriptureText& source) { (void)source; }
    // `source` holds what the source says of itself; its language and its own book names are
    // complete before the first book comes, since the book names are chosen from them.
    virtual void take(const ScriptureText& source, SourceBook&& book) = 0;
};

// A source, read and rendered to plain text, books in the source's order. Without a sink the
// whole source stays here; with one, `books` holds only the book being read and each finished
// book is handed over, so that memory is bounded by a book rather than by the source.
struct ScriptureText {
    QString language; // as the source declares it ("en", "he"), or empty
    std::vector<SourceBook> books;
    BookSink* sink = nullptr;
    // The books of the 66 (canon indices) the source may still hand over, as its reader can tell
    // before reading them; a book that comes early is held back only while one of these with a
    // lower index is still to come. An empty list: the books come in canonical order. nullopt:
    // not known, any of the 66 may come.
    std::optional<std::vector<int>> booksToCome;
    // Set when the rows are wanted in canonical order: folders of books are then read in that
    // order (each file's book learnt from its first lines), and single files say which books
    // they hold before they are read. Otherwise folders are read in the order of their file names.
    bool canonicalOrderWanted = false;
    // The books handed over already (id and where it started), so that a second copy is still
    // refused.
    std::vector<std::pair<QString, QString>> handedOver;
    // Verse 0 of a chapter holds a title (a psalm's superscription), not a verse: left out, and
    // counted for a note.
    int verseZeroTextsLeftOut = 0;
    // The source's own names of books among the 66, by their index, in the source's language.
    std::map<int, QString> ownBookNames;
    // Where those names were found, when a note should say it ("the bundle's metadata.xml").
    QString ownBookNamesFrom;
};

// Collects one book's verses and refuses a verse that does not come after the previous one.
// `where` says where the verse stands in the source (file, line and column, or module and key);
// it is a callable, so that the text is only made for a message.
class BookBuilder {
public:
    explicit BookBuilder(SourceBook& book) : book_(book) {}

    template <std::invocable Where>
    void add(int chapter, int verse, QString text, Where&& where)
    {
        QString problem = problemWith(chapter, verse);
        if (problem.isEmpty())
            problem = lengthProblem(chapter, verse, text);
        if (!problem.isEmpty())
            fail(where(), problem);
        // A verse with no text (empty in the source, or nothing but notes) gets no row, in every
        // format alike.
        if (text.isEmpty())
            return;
        book_.verses.push_back({chapter, verse, std::move(text)});
    }
    void add(int chapter, int verse, QString text, const QString& where)
    {
        add(chapter, verse, std::move(text), [&] { return where; });
    }

private:
    QString problemWith(int chapter, int verse) const;
    QString lengthProblem(int chapter, int verse, QStringView text) const;
    [[noreturn]] static void fail(const QString& where, const QString& problem);

    SourceBook& book_;
};

// Appends a new book, refusing a second copy of a book already read. With a sink, the books
// before it are finished and handed over first.
SourceBook& addBook(ScriptureText& text, const QString& osisId, int canonIndex, const QString& englishName,
                    const QString& where);

// Adds a book read whole elsewhere (a SWORD module's books), handing it over at once when there is
// a sink.
void addFinishedBook(ScriptureText& text, SourceBook&& book);

// At the end of a source: hands over the books still held, when there is a sink.
void handOverBooks(ScriptureText& text);

// "Gen 1:1 holds more than 1 MB of text; ...": the message for a verse over maxVerseBytes,
// `what` naming the verse.
QString verseTooLongMessage(const QString& what);

} // namespace import
