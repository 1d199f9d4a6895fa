// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/OsisSource.h"

#include "import/Canon.h"
#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "import/VerseText.h"

namespace import {

namespace {

struct OsisRef {
    QString book;
    int chapter = 0;
    int verse = 0;
};

// "Gen.1.1", "KJV:Gen.1.1", or a list "Gen.1.1 Gen.1.2" whose first verse is taken; "Ps.3.0", a
// chapter's title, has verse 0.
std::optional<OsisRef> parseOsisRef(QStringView id)
{
    id = id.trimmed();
    const qsizetype space = id.indexOf(QLatin1Char(' '));
    if (space >= 0)
        id = id.left(space);
    const qsizetype colon = id.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        id = id.mid(colon + 1);
    const auto parts = id.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    OsisRef ref{parts[0].toString(), positiveNumber(parts[1]), positiveNumber(parts[2])};
    if (ref.book.isEmpty() || !ref.chapter || (!ref.verse && parts[2] != QLatin1String("0")))
        return std::nullopt;
    return ref;
}

// Elements whose content is not verse text.
bool leftOut(QStringView name)
{
    return isOneOf(name, "note", "title", "speaker", "figure", "header");
}

// Elements that lay out lines and paragraphs: white space where they start...
bool breaksAtStart(QStringView name)
{
    return isOneOf(name, "lb", "l", "lg", "p", "div", "chapter", "list", "item", "br");
}

// ...and where they end.
bool breaksAtEnd(QStringView name)
{
    return isOneOf(name, "l", "lg", "p", "div", "chapter", "list", "item");
}

// Everything else (words, quotations, added words, divine names, emphasis) keeps its text and
// adds nothing of its own. A left-out element is skipped whole; a parse error on the way stops
// the reader's loop, whose caller reports it.
void startElement(XmlCursor& cursor, VerseText& text)
{
    const QStringView name = cursor.reader().name();
    if (leftOut(name))
        cursor.reader().skipCurrentElement();
    else if (breaksAtStart(name))
        text.separator();
}

void endElement(QStringView name, VerseText& text)
{
    if (breaksAtEnd(name))
        text.separator();
}

class OsisReader {
public:
    OsisReader(const XmlDocument& document, ScriptureText& text, const BookProgress& onBook)
        : cursor_(document), onBook_(onBook), text_(text)
    {
    }

    void read()
    {
        QXmlStreamReader& xml = cursor_.reader();
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement())
                start();
            else if (xml.isEndElement())
                end();
            else if (xml.isCharacters() && inVerse())
                appendText(xml.text());
        }
        cursor_.checkWellFormed();
        if (inVerse())
            cursor_.failHere(QStringLiteral("verse %1 is never closed").arg(openId_));
    }

private:
    bool inVerse() const { return !openId_.isEmpty(); }

    void appendText(QStringView text)
    {
        verseText_.append(text);
        if (verseText_.overBound())
            fail(QStringLiteral("%1: %2").arg(openWhere_, verseTooLongMessage(openId_)));
    }

    void start()
    {
        QXmlStreamReader& xml = cursor_.reader();
        const QStringView name = xml.name();
        if (name == QLatin1String("osisText") && text_.language.isEmpty())
            text_.language = xml.attributes().value(QLatin1String("xml:lang")).toString();
        if (name == QLatin1String("verse")) {
            startVerse(xml.attributes());
            return;
        }
        if (inVerse())
            startElement(cursor_, verseText_);
        else if (leftOut(name))
            cursor_.reader().skipCurrentElement();
    }

    void end()
    {
        const QStringView name = cursor_.reader().name();
        if (name == QLatin1String("verse")) {
            // A container verse ends here; a milestone's end is its own <verse eID/> element.
            if (inVerse() && containerVerse_)
                finishVerse();
            return;
        }
        if (inVerse())
            endElement(name, verseText_);
    }

    void startVerse(const QXmlStreamAttributes& attributes)
    {
        const QStringView eID = attributes.value(QLatin1String("eID"));
        if (!eID.isEmpty()) {
            if (!inVerse() || containerVerse_)
                cursor_.failHere(QStringLiteral("verse end %1 without its start").arg(eID));
            finishVerse();
            return;
        }
        if (inVerse())
            cursor_.failHere(
                QStringLiteral("verse %1 starts inside verse %2").arg(attributes.value(QLatin1String("osisID")), openId_));
        const QStringView id = attributes.value(QLatin1String("osisID"));
        const std::optional<OsisRef> ref = parseOsisRef(id);
        if (!ref)
            cursor_.failHere(QStringLiteral("verse without a valid osisID (\"%1\"); expected Book.Chapter.Verse").arg(id));
        if (!isKnownOsisBook(ref->book))
            cursor_.failHere(QStringLiteral("unknown OSIS book name \"%1\" in osisID \"%2\"").arg(ref->book, id));
        checkInterrupt();
        openId_ = id.toString();
        openWhere_ = cursor_.where();
        containerVerse_ = attributes.value(QLatin1String("sID")).isEmpty();
        openRef_ = *ref;
        verseText_ = VerseText();
    }

    void finishVerse()
    {
        if (!book_ || book_->osisId != openRef_.book) {
            const int canon = canonIndexOfOsisId(openRef_.book);
            onBook_(canon >= 0 ? QString::fromLatin1(canonBooks[canon].englishName) : openRef_.book);
            book_ = &addBook(text_, openRef_.book, canon, openRef_.book, openWhere_);
        }
        openId_.clear();
        const QString text = verseText_.finish();
        if (openRef_.verse == 0) {
            if (!text.isEmpty())
                ++text_.verseZeroTextsLeftOut;
            return;
        }
        BookBuilder(*book_).add(openRef_.chapter, openRef_.verse, text, openWhere_);
    }

    XmlCursor cursor_;
    const BookProgress& onBook_;
    ScriptureText& text_;
    SourceBook* book_ = nullptr;
    QString openId_;
    QString openWhere_;
    OsisRef openRef_;
    bool containerVerse_ = false;
    VerseText verseText_;
};

// One tag of a stored entry, read without a parser: entries are fragments whose containers may
// open in one verse and close in another.
struct Tag {
    QStringView name;
    QStringView attributes;
    bool closing = false;
    bool empty = false; // <lb/>
    qsizetype end = 0;  // just after the '>'

    // The value of a double- or single-quoted attribute, or an empty view.
    QStringView attribute(QStringView wanted) const
    {
        qsizetype i = 0;
        while (i < attributes.size()) {
            while (i < attributes.size() && attributes[i].isSpace())
                ++i;
            const qsizetype nameStart = i;
            while (i < attributes.size() && attributes[i] != QLatin1Char('=') && !attributes[i].isSpace())
                ++i;
            const QStringView attributeName = attributes.mid(nameStart, i - nameStart);
            while (i < attributes.size() && (attributes[i].isSpace() || attributes[i] == QLatin1Char('=')))
                ++i;
            if (i >= attributes.size())
                break;
            const QChar quote = attributes[i];
            if (quote != QLatin1Char('"') && quote != QLatin1Char('\''))
                break;
            const qsizetype close = attributes.indexOf(quote, i + 1);
            if (close < 0)
                break;
            if (attributeName == wanted)
                return attributes.mid(i + 1, close - i - 1);
            i = close + 1;
        }
        return {};
    }
    bool has(QStringView wanted) const { return !attribute(wanted).isNull(); }
};

// The tag starting at `at` (a '<'), or nullopt when it never closes. Quoted values may hold '>'.
std::optional<Tag> readTag(QStringView text, qsizetype at)
{
    Tag tag;
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < text.size() && !text[i].isSpace() && text[i] != QLatin1Char('>') && text[i] != QLatin1Char('/'))
        ++i;
    tag.name = text.mid(nameStart, i - nameStart);
    const qsizetype attributesStart = i;
    QChar quote;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            tag.empty = i > attributesStart && text[i - 1] == QLatin1Char('/');
            tag.attributes = text.mid(attributesStart, i - attributesStart - (tag.empty ? 1 : 0));
            tag.end = i + 1;
            return tag;
        }
    }
    return std::nullopt;
}

std::vector<int> osisBooksToCome(const XmlDocument& document)
{
    std::vector<int> books;
    XmlCursor cursor(document);
    QXmlStreamReader& xml = cursor.reader();
    QString last;
    // A document that is not well-formed stops here where it stops the reader too: no book past
    // that point is handed over.
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("verse"))
            continue;
        const std::optional<OsisRef> ref = parseOsisRef(xml.attributes().value(QLatin1String("osisID")));
        if (!ref || ref->book == last)
            continue;
        last = ref->book;
        if (const int canon = canonIndexOfOsisId(ref->book); canon >= 0)
            books.push_back(canon);
    }
    return books;
}

} // namespace

void readOsis(const XmlDocument& document, ScriptureText& text, const BookProgress& onBook)
{
    // Books may come in any order; knowing which come lets the run hold back only those that come
    // early, for one parse of the file without its text.
    if (text.sink && text.canonicalOrderWanted && !text.booksToCome)
        text.booksToCome = osisBooksToCome(document);
    OsisReader(document, text, onBook).read();
}

ScriptureText readOsis(const XmlDocument& document, const BookProgress& onBook)
{
    ScriptureText text;
    readOsis(document, text, onBook);
    return text;
}

std::optional<QString> osisEntryText(QStringView entry, QString* problem)
{
    auto refuse = [&](const QString& why) -> std::optional<QString> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    VerseText text;
    // The text is never longer than the entry it comes from: one allocation, not one per doubling.
    text.reserve(entry.size());
    int skipDepth = 0;     // inside a left-out element: how deep
    bool preverse = false; // between the milestones around the headings filed before a verse
    const qsizetype n = entry.size();
    qsizetype i = 0;
    while (i < n) {
        if (entry[i] == QLatin1Char('&')) {
            const qsizetype semicolon = entry.indexOf(QLatin1Char(';'), i);
            if (semicolon < 0 || semicolon - i > 12)
                return refuse(QStringLiteral("an & that starts no character reference"));
            const std::optional<char32_t> c = xmlCharacterReference(entry.mid(i + 1, semicolon - i - 1));
            if (!c)
                return refuse(QStringLiteral("unknown character reference &%1;").arg(entry.mid(i + 1, semicolon - i - 1)));
            if (!skipDepth && !preverse)
                text.append(QString::fromUcs4(&*c, 1));
            i = semicolon + 1;
            continue;
        }
        if (entry[i] != QLatin1Char('<')) {
            qsizetype j = i;
            while (j < n && entry[j] != QLatin1Char('<') && entry[j] != QLatin1Char('&'))
                ++j;
            if (!skipDepth && !preverse)
                text.append(entry.mid(i, j - i));
            i = j;
            continue;
        }
        // Asked at every tag: the second character rules out nearly all of them inline.
        if (i + 1 < n && entry[i + 1] == QLatin1Char('!') && entry.sliced(i).startsWith(u"<!--")) {
            const qsizetype end = entry.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0)
                return refuse(QStringLiteral("a comment is never closed"));
            i = end + 3;
            continue;
        }
        const std::optional<Tag> tag = readTag(entry, i);
        if (!tag)
            return refuse(QStringLiteral("a tag is never closed"));
        i = tag->end;
        if (skipDepth) {
            if (tag->closing)
                --skipDepth;
            else if (!tag->empty)
                ++skipDepth;
            continue;
        }
        if (!tag->closing && isLiteralName(tag->name, "div")) {
            const QStringView type = tag->attribute(u"type");
            if (type == QLatin1String("glossary") || (type == QLatin1String("book") && tag->has(u"eID")))
                break;
            if (tag->attribute(u"subType") == QLatin1String("x-preverse")) {
                preverse = tag->has(u"sID");
                continue;
            }
        }
        if (preverse)
            continue;
        if (tag->closing) {
            // An end whose start is in an earlier entry is as good as any: entries are fragments.
            endElement(tag->name, text);
        } else if (leftOut(tag->name)) {
            skipDepth = tag->empty ? 0 : 1;
        } else if (breaksAtStart(tag->name)) {
            text.separator();
        }
    }
    return text.finish();
}

} // namespace import
