// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <concepts>
#include <functional>
#include <map>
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

// A whole source, read and rendered to plain text, books in the source's order.
struct ScriptureText {
    QString language; // as the source declares it ("en", "he"), or empty
    std::vector<SourceBook> books;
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
        const QString problem = problemWith(chapter, verse);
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
    [[noreturn]] static void fail(const QString& where, const QString& problem);

    SourceBook& book_;
};

// Appends a new book, refusing a second copy of a book already read.
SourceBook& addBook(ScriptureText& text, const QString& osisId, int canonIndex, const QString& englishName,
                    const QString& where);

} // namespace import
