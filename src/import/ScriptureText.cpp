// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/ScriptureText.h"

#include "import/ImportError.h"
#include "import/VerseText.h"

namespace import {

// Compares only with the last verse kept, so verses must rise strictly within a book. After 3:5,
// another 3:5 "appears twice", and 3:4 or 2:9 are out of order. The first verse of a book may
// start at any chapter and verse from 1.
QString BookBuilder::problemWith(int chapter, int verse) const
{
    if (chapter < 1 || verse < 1)
        return QStringLiteral("%1 %2:%3 is not a verse").arg(book_.osisId).arg(chapter).arg(verse);
    if (book_.verses.empty())
        return {};
    const SourceVerse& last = book_.verses.back();
    if (last.chapter == chapter && last.verse == verse)
        return QStringLiteral("%1 %2:%3 appears twice").arg(book_.osisId).arg(chapter).arg(verse);
    if (last.chapter > chapter || (last.chapter == chapter && last.verse > verse))
        return QStringLiteral("%1 %2:%3 comes after %1 %4:%5; verses must be in order")
            .arg(book_.osisId)
            .arg(chapter)
            .arg(verse)
            .arg(last.chapter)
            .arg(last.verse);
    return {};
}

QString BookBuilder::lengthProblem(int chapter, int verse, QStringView text) const
{
    if (!overVerseBound(text))
        return {};
    return verseTooLongMessage(QStringLiteral("%1 %2:%3").arg(book_.osisId).arg(chapter).arg(verse));
}

void BookBuilder::fail(const QString& where, const QString& problem)
{
    throw ImportError((where + QStringLiteral(": ") + problem).toStdString());
}

// Handing over first lets a sink take the previous book before the new one is pushed. The
// duplicate check then covers books already handed over and books still held. The returned
// reference may be invalidated by the next push into text.books.
SourceBook& addBook(ScriptureText& text, const QString& osisId, int canonIndex, const QString& englishName,
                    const QString& where)
{
    handOverBooks(text);
    for (const auto& [id, firstWhere] : text.handedOver)
        if (id == osisId)
            throw ImportError(
                QStringLiteral("%1: book %2 appears twice (first at %3)").arg(where, osisId, firstWhere).toStdString());
    for (const SourceBook& book : text.books)
        if (book.osisId == osisId)
            throw ImportError(
                QStringLiteral("%1: book %2 appears twice (first at %3)").arg(where, osisId, book.where).toStdString());
    text.books.push_back({osisId, canonIndex, englishName, {}, where, false});
    return text.books.back();
}

// Pushed and handed over at once, so with a sink books never pile up in text.books.
void addFinishedBook(ScriptureText& text, SourceBook&& book)
{
    text.books.push_back(std::move(book));
    handOverBooks(text);
}

void handOverBooks(ScriptureText& text)
{
    if (!text.sink)
        return;
    // Taken out first: the sink may throw, and a book half handed over must not be handed again.
    std::vector<SourceBook> finished = std::move(text.books);
    text.books.clear();
    for (SourceBook& book : finished) {
        // The id is recorded before take(), so a later copy of this book is still refused even
        // when take() throws.
        text.handedOver.emplace_back(book.osisId, book.where);
        text.sink->take(text, std::move(book));
    }
}

QString verseTooLongMessage(const QString& what)
{
    return QStringLiteral("%1 holds more than 1 MB of text; a verse holds at most 1 MB (%2 bytes of UTF-8), and a "
                          "longer one is taken for a damaged file")
        .arg(what)
        .arg(maxVerseBytes);
}

} // namespace import
