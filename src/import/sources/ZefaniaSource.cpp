// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/ZefaniaSource.h"

#include "import/Canon.h"
#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "import/VerseText.h"
#include "import/sources/UsfmMarkers.h"

namespace import {

namespace {

// Zefania's numbers for books outside the 66, as its schema names them.
QString zefaniaBookId(int number)
{
    if (number >= 1 && number <= canonBookCount)
        return QString::fromLatin1(canonBooks[number - 1].osisId);
    return QStringLiteral("Book%1").arg(number);
}

// The book outside the 66 that a Zefania file names "Tobit" or "Tob", or nullptr.
const usfm::OtherBook* otherBookNamed(QStringView name)
{
    for (const usfm::OtherBook& book : usfm::otherBooks)
        if (name.compare(QLatin1String(book.englishName), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String(book.osisId), Qt::CaseInsensitive) == 0)
            return &book;
    return nullptr;
}

// "3", or the first verse of a range "3-4".
int firstVerseNumber(QStringView number)
{
    const qsizetype dash = number.indexOf(QLatin1Char('-'));
    if (dash > 0 && positiveNumber(number.mid(dash + 1)) == 0)
        return 0;
    return positiveNumber(dash > 0 ? number.left(dash) : number);
}

class ZefaniaReader {
public:
    ZefaniaReader(const XmlDocument& document, ScriptureText& text, const BookProgress& onBook)
        : cursor_(document), onBook_(onBook), text_(text)
    {
    }

    void read()
    {
        QXmlStreamReader& xml = cursor_.reader();
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const QStringView name = xml.name();
            if (name == QLatin1String("language") && text_.language.isEmpty()) {
                text_.language = xml.readElementText().trimmed();
            } else if (name == QLatin1String("BIBLEBOOK")) {
                startBook();
            } else if (name == QLatin1String("CHAPTER")) {
                const QStringView number = xml.attributes().value(QLatin1String("cnumber"));
                chapter_ = positiveNumber(number);
                if (!book_ || !chapter_)
                    cursor_.failHere(
                        QStringLiteral("CHAPTER without a valid cnumber (\"%1\") inside a BIBLEBOOK").arg(number));
            } else if (name == QLatin1String("VERS")) {
                readVerse();
            }
        }
        cursor_.checkWellFormed();
    }

private:
    void startBook()
    {
        QXmlStreamReader& xml = cursor_.reader();
        const QStringView number = xml.attributes().value(QLatin1String("bnumber"));
        const int n = positiveNumber(number);
        if (!n)
            cursor_.failHere(QStringLiteral("BIBLEBOOK without a valid bnumber (\"%1\")").arg(number));
        QString id = zefaniaBookId(n);
        const int canon = n <= canonBookCount ? n - 1 : -1;
        QString englishName = xml.attributes().value(QLatin1String("bname")).toString().trimmed();
        // Past 66, Zefania's numbers are no fixed list: a book is known by the name the file gives
        // it (Tobit, Judith), and named as the other formats name it.
        const usfm::OtherBook* other = canon < 0 ? otherBookNamed(englishName) : nullptr;
        if (canon >= 0) {
            englishName = QString::fromLatin1(canonBooks[canon].englishName);
        } else if (other) {
            id = QString::fromLatin1(other->osisId);
            englishName = QString::fromLatin1(other->englishName);
        } else if (englishName.isEmpty()) {
            englishName = QStringLiteral("Book %1").arg(n);
        }
        onBook_(englishName);
        book_ = &addBook(text_, id, canon, englishName, cursor_.where());
        // Any other book is written only when every book is asked for, under the file's name.
        book_->unknown = canon < 0 && !other;
        chapter_ = 0;
    }

    void readVerse()
    {
        QXmlStreamReader& xml = cursor_.reader();
        const QString where = cursor_.where();
        const QStringView number = xml.attributes().value(QLatin1String("vnumber"));
        const int verse = firstVerseNumber(number);
        // Verse 0 holds a title, as in OSIS: not a verse.
        const bool title = verse == 0 && number.trimmed() == QLatin1String("0");
        if (!book_ || !chapter_ || (!verse && !title))
            cursor_.failHere(QStringLiteral("VERS without a valid vnumber (\"%1\") inside a CHAPTER").arg(number));
        checkInterrupt();
        VerseText text;
        int depth = 1;
        while (depth > 0 && !xml.atEnd()) {
            xml.readNext();
            if (xml.isCharacters()) {
                text.append(xml.text());
                if (text.overBound())
                    fail(QStringLiteral("%1: %2").arg(
                        where, verseTooLongMessage(QStringLiteral("%1 %2:%3").arg(book_->osisId).arg(chapter_).arg(verse))));
            } else if (xml.isStartElement()) {
                const QStringView name = xml.name();
                if (isOneOf(name, "NOTE", "XREF", "MEDIA")) {
                    cursor_.skipElement();
                } else {
                    if (name == QLatin1String("BR"))
                        text.separator();
                    ++depth;
                }
            } else if (xml.isEndElement()) {
                --depth;
            }
        }
        cursor_.checkWellFormed();
        if (title) {
            if (!text.finish().isEmpty())
                ++text_.verseZeroTextsLeftOut;
            return;
        }
        BookBuilder(*book_).add(chapter_, verse, text.finish(), where);
    }

    XmlCursor cursor_;
    const BookProgress& onBook_;
    ScriptureText& text_;
    SourceBook* book_ = nullptr;
    int chapter_ = 0;
};

std::vector<int> zefaniaBooksToCome(const XmlDocument& document)
{
    std::vector<int> books;
    XmlCursor cursor(document);
    QXmlStreamReader& xml = cursor.reader();
    // A document that is not well-formed stops here where it stops the reader too: no book past
    // that point is handed over.
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("BIBLEBOOK")) {
            const int n = positiveNumber(xml.attributes().value(QLatin1String("bnumber")));
            if (n >= 1 && n <= canonBookCount)
                books.push_back(n - 1);
        }
    }
    return books;
}

} // namespace

void readZefania(const XmlDocument& document, ScriptureText& text, const BookProgress& onBook)
{
    // Books may come in any order; knowing which come lets the run hold back only those that come
    // early, for one parse of the file without its text.
    if (text.sink && text.canonicalOrderWanted && !text.booksToCome)
        text.booksToCome = zefaniaBooksToCome(document);
    ZefaniaReader(document, text, onBook).read();
}

ScriptureText readZefania(const XmlDocument& document, const BookProgress& onBook)
{
    ScriptureText text;
    readZefania(document, text, onBook);
    return text;
}

} // namespace import
