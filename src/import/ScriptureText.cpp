// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/ScriptureText.h"

#include "import/ImportError.h"

namespace import {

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

void BookBuilder::fail(const QString& where, const QString& problem)
{
    throw ImportError((where + QStringLiteral(": ") + problem).toStdString());
}

SourceBook& addBook(ScriptureText& text, const QString& osisId, int canonIndex, const QString& englishName,
                    const QString& where)
{
    for (const SourceBook& book : text.books)
        if (book.osisId == osisId)
            throw ImportError(
                QStringLiteral("%1: book %2 appears twice (first at %3)").arg(where, osisId, book.where).toStdString());
    text.books.push_back({osisId, canonIndex, englishName, {}, where, false});
    return text.books.back();
}

} // namespace import
