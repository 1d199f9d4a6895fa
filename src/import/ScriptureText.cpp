#include "import/ScriptureText.h"

#include "import/ImportError.h"

namespace import {

void BookBuilder::add(int chapter, int verse, QString text, const QString& where)
{
    if (chapter < 1 || verse < 1)
        throw ImportError(QStringLiteral("%1: %2 %3:%4 is not a verse").arg(where, book_.osisId).arg(chapter).arg(verse).toStdString());
    if (!book_.verses.empty()) {
        const SourceVerse& last = book_.verses.back();
        if (last.chapter == chapter && last.verse == verse)
            throw ImportError(QStringLiteral("%1: %2 %3:%4 appears twice").arg(where, book_.osisId).arg(chapter).arg(verse).toStdString());
        if (last.chapter > chapter || (last.chapter == chapter && last.verse > verse))
            throw ImportError(QStringLiteral("%1: %2 %3:%4 comes after %2 %5:%6; verses must be in order")
                                  .arg(where, book_.osisId).arg(chapter).arg(verse).arg(last.chapter).arg(last.verse)
                                  .toStdString());
    }
    book_.verses.push_back({chapter, verse, std::move(text)});
}

SourceBook& addBook(ScriptureText& text, const QString& osisId, int canonIndex, const QString& englishName,
                    const QString& where)
{
    for (const SourceBook& book : text.books)
        if (book.osisId == osisId)
            throw ImportError(QStringLiteral("%1: book %2 appears twice").arg(where, osisId).toStdString());
    text.books.push_back({osisId, canonIndex, englishName, {}});
    return text.books.back();
}

} // namespace import
