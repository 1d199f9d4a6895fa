// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/UsxSource.h"

#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "import/VerseText.h"
#include "import/sources/BookFolder.h"
#include "import/sources/MarkupNames.h"
#include "import/sources/UsfmStyles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace import {

namespace {

// Elements left out with everything inside them: notes and their categories, figures, study
// sidebars, peripheral matter.
bool leftOutElement(QStringView name)
{
    return isOneOf(name, "note", "figure", "sidebar", "periph", "category");
}

// Table parts stand where USFM's \tr and \tc markers stand, which white space always follows.
bool isTablePart(QStringView name)
{
    return isOneOf(name, "table", "row", "cell");
}

class UsxBook {
public:
    UsxBook(const XmlDocument& document, ScriptureText& text, const BookProgress& onBook)
        : path_(document.path), cursor_(document), text_(text), onBook_(onBook)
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
            else if (xml.isCharacters() && inVerse_ && collecting_ && !dropping_)
                appendText(xml.text());
        }
        cursor_.checkWellFormed();
        finishVerse();
        if (!bookSeen_)
            fail(QStringLiteral("%1: no <book> element: a USX file names its book first").arg(path_));
    }

private:
    void start()
    {
        QXmlStreamReader& xml = cursor_.reader();
        const QStringView name = xml.name();
        if (!rootSeen_) {
            rootSeen_ = true;
            if (name != QLatin1String("usx"))
                fail(QStringLiteral("%1 is not USX: its root element is <%2>").arg(path_, name));
            return;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView style = attributes.value(QLatin1String("style"));
        if (name == QLatin1String("book")) {
            startBook(attributes.value(QLatin1String("code")));
            // Its text is a description of the file, not scripture.
            cursor_.skipElement();
        } else if (name == QLatin1String("chapter")) {
            if (attributes.hasAttribute(QLatin1String("eid")))
                collecting_ = false;
            else
                startChapter(attributes.value(QLatin1String("number")));
        } else if (name == QLatin1String("verse")) {
            if (attributes.hasAttribute(QLatin1String("eid")))
                endVerse(attributes.value(QLatin1String("eid")));
            else
                startVerse(attributes.value(QLatin1String("number")), attributes.value(QLatin1String("sid")));
        } else if (name == QLatin1String("para")) {
            // A paragraph boundary is a line break, as the line end before a USFM paragraph is.
            separator();
            dropping_ = usfm::dropsParagraphStyle(style);
        } else if (leftOutElement(name) || (name == QLatin1String("char") && usfm::dropsSpanStyle(style))) {
            cursor_.skipElement();
        } else if (isTablePart(name)) {
            separator();
        }
        // Character styles, references, links, milestones (<ms/>) and optional breaks
        // (<optbreak/>) add nothing of their own; the text inside keeps its place.
    }

    void end()
    {
        const QStringView name = cursor_.reader().name();
        if (name == QLatin1String("para")) {
            separator();
            dropping_ = false;
        } else if (isTablePart(name)) {
            separator();
        }
    }

    void appendText(QStringView text)
    {
        verseText_.append(text);
        if (verseText_.overBound())
            fail(QStringLiteral("%1: %2").arg(
                verseWhere_, verseTooLongMessage(QStringLiteral("%1 %2:%3").arg(osisId_).arg(chapter_).arg(verse_))));
    }

    void separator()
    {
        if (inVerse_)
            verseText_.separator();
    }

    void startBook(QStringView code)
    {
        finishVerse();
        if (bookSeen_)
            cursor_.failHere(QStringLiteral("a second <book> element: one book per file"));
        bookSeen_ = true;
        bookWhere_ = cursor_.where();
        const usfm::BookCode book = usfm::bookOfCode(code);
        keepBook_ = book.kind == usfm::BookCode::Kind::Canon || book.kind == usfm::BookCode::Kind::Other;
        if (book.kind == usfm::BookCode::Kind::Unknown) {
            if (code.isEmpty())
                cursor_.failHere(QStringLiteral("<book> names no book: its code is a book code such as GEN or MAT"));
            // A typo here would lose the whole book without a word.
            cursor_.failHere(
                QStringLiteral("<book> names the unknown book code \"%1\" (USX codes are USFM's: GEN, EXO, MAT, REV, TOB)")
                    .arg(code));
        }
        canon_ = book.canonIndex;
        osisId_ = book.osisId;
        englishName_ = book.englishName;
        if (onBook_ && keepBook_)
            onBook_(englishName_);
    }

    void startChapter(QStringView number)
    {
        finishVerse();
        dropping_ = false;
        collecting_ = false;
        chapter_ = positiveNumber(number);
        if (!chapter_)
            cursor_.failHere(QStringLiteral("<chapter> needs a chapter number, not \"%1\"").arg(number));
        if (!bookSeen_)
            cursor_.failHere(QStringLiteral("<chapter> before the <book> element"));
    }

    void startVerse(QStringView word, QStringView sid)
    {
        const std::optional<usfm::VerseNumber> number = usfm::parseVerseNumber(word);
        if (!number)
            cursor_.failHere(QStringLiteral("<verse> needs a verse number, not \"%1\"").arg(word));
        if (!chapter_)
            cursor_.failHere(QStringLiteral("verse %1 before the first <chapter>").arg(word));
        checkInterrupt();
        // A verse that begins in a title (a psalm's title numbered as its first verse) is text.
        dropping_ = false;
        openSid_ = sid.toString();
        // Verse parts (1a, 1b) make one row; where one part ends and the next begins is a word
        // boundary, as the white space before USFM's \v is.
        if (number->part && inVerse_ && number->first >= verse_ && number->first <= verseLast_) {
            collecting_ = true;
            verseText_.separator();
            return;
        }
        finishVerse();
        verse_ = number->first;
        verseLast_ = number->last;
        inVerse_ = keepBook_;
        collecting_ = true;
        verseWhere_ = cursor_.where();
    }

    // USX 3: what follows a verse's end and precedes the next verse (a heading, a paragraph's
    // last words set apart) belongs to no verse.
    void endVerse(QStringView eid)
    {
        if (!keepBook_)
            return;
        if (!collecting_ || !inVerse_)
            cursor_.failHere(QStringLiteral("verse end %1 without its start").arg(eid));
        if (!openSid_.isEmpty() && eid != openSid_)
            cursor_.failHere(QStringLiteral("verse end %1 does not close verse %2").arg(eid, openSid_));
        collecting_ = false;
    }

    void finishVerse()
    {
        if (!inVerse_)
            return;
        inVerse_ = false;
        collecting_ = false;
        if (!book_)
            book_ = &addBook(text_, osisId_, canon_, englishName_, bookWhere_);
        BookBuilder(*book_).add(chapter_, verse_, verseText_.finish(), verseWhere_);
        verseText_ = VerseText();
    }

    QString path_;
    XmlCursor cursor_;
    ScriptureText& text_;
    const BookProgress& onBook_;
    bool rootSeen_ = false;
    bool bookSeen_ = false;
    bool keepBook_ = false;
    int canon_ = -1;
    QString osisId_;
    QString englishName_;
    QString bookWhere_;
    SourceBook* book_ = nullptr;
    int chapter_ = 0;
    int verse_ = 0;
    int verseLast_ = 0;
    bool inVerse_ = false;    // a verse is open: its row is made at the next verse, chapter or end
    bool collecting_ = false; // its text is being read (not after its USX 3 end milestone)
    bool dropping_ = false;   // in a heading, title or other paragraph that is not verse text
    QString openSid_;
    QString verseWhere_;
    VerseText verseText_;
};

bool hasUsxName(const QString& name)
{
    return name.endsWith(QLatin1String(".usx"), Qt::CaseInsensitive);
}

QStringList usxFilesIn(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name))
        if (hasUsxName(name))
            files << dir.filePath(name);
    return files;
}

} // namespace

bool holdsUsxBooks(const QString& folder)
{
    const QDir dir(folder);
    const QStringList usfm = dir.entryList({QStringLiteral("*.usfm"), QStringLiteral("*.sfm")}, QDir::Files | QDir::Hidden);
    return usfm.isEmpty() && !usxFilesIn(folder).isEmpty();
}

void readUsxBook(const XmlDocument& document, ScriptureText& text, const BookProgress& onBook)
{
    UsxBook(document, text, onBook).read();
}

std::optional<int> usxBookOfHead(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The <book> element comes first in a USX file; its head is enough to find it.
    QXmlStreamReader xml(file.read(64 * 1024));
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("book"))
            return usfm::bookOfCode(xml.attributes().value(QLatin1String("code"))).canonIndex;
    }
    return std::nullopt;
}

void readUsx(const QString& path, ScriptureText& text, const BookProgress& onBook)
{
    QStringList files;
    if (QFileInfo(path).isDir()) {
        files = usxFilesIn(path);
        if (files.isEmpty())
            fail(QStringLiteral("folder %1 holds no USX files (*.usx)").arg(path));
        if (text.canonicalOrderWanted)
            files = inCanonicalOrder(files, text, usxBookOfHead);
    } else {
        files << path;
    }
    for (const QString& file : files) {
        readUsxBook(loadXmlDocument(file), text, onBook);
        // One book a file: it is finished with its file.
        handOverBooks(text);
    }
}

} // namespace import
