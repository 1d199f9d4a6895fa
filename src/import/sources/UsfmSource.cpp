// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/UsfmSource.h"

#include "import/Canon.h"
#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "import/Utf8File.h"
#include "import/VerseText.h"
#include "import/sources/BookFolder.h"
#include "import/sources/MarkupNames.h"
#include "import/sources/UsfmMarkers.h"
#include "import/sources/UsfmStyles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace import {

namespace {

bool isCharacterStyle(QStringView name)
{
    return isOneOf(name, usfm::characterStyles);
}

// Milestones stand between words and hold no text: \qt-s ... \qt-e, \zaln-s ... \zaln-e, \ts\*.
bool isMilestone(QStringView name)
{
    return name.endsWith(QLatin1String("-s")) || name.endsWith(QLatin1String("-e")) || name == QLatin1String("ts");
}

bool isUsfmSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isMarkerNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-';
}

// Where the first character that is text (not white space) stands in a run, or -1.
qsizetype firstTextAt(QStringView run)
{
    for (qsizetype i = 0; i < run.size(); ++i)
        if (!run[i].isSpace())
            return i;
    return -1;
}

// The text of a USFM file: UTF-8, or UTF-16 that starts with its byte order mark.
QString usfmText(const QString& name, const QByteArray& bytes)
{
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QString text = decoder.decode(bytes.mid(2));
        if (decoder.hasError() || bytes.size() % 2 != 0 || !text.isValidUtf16())
            fail(QStringLiteral("%1: not UTF-16 text, though it starts with a UTF-16 byte order mark (save it as UTF-8)")
                     .arg(name));
        return QChar(0xFEFF) + text;
    }
    if (const QString problem = utf8Problem(name, bytes); !problem.isEmpty())
        fail(problem);
    return QString::fromUtf8(bytes);
}

struct Marker {
    QString name; // without the backslash, "+" or "*"
    bool closing = false;
};

class UsfmBook {
public:
    UsfmBook(const QString& name, ScriptureText& text, const BookProgress& onBook)
        : name_(name), text_(text), onBook_(onBook)
    {
    }

    void read(const QByteArray& bytes)
    {
        // A runaway line is refused before it is decoded: 500 MB of UTF-8 would be 1 GB of UTF-16.
        if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) {
            if (const qsizetype at = firstLongRun(bytes, '\\', maxVerseBytes + markupAllowance); at >= 0) {
                const TextPosition position = positionOf(bytes, at);
                fail(QStringLiteral("%1:%2:%3: %4")
                         .arg(name_)
                         .arg(position.line)
                         .arg(position.column)
                         .arg(verseTooLongMessage(QStringLiteral("the text from here to the next marker"))));
            }
        }
        source_ = usfmText(name_, bytes);
        if (source_.startsWith(QChar(0xFEFF))) {
            source_.remove(0, 1);
            bomSkipped_ = true;
        }
        // CR LF, LF and a lone CR all end a line: one form, so that the \id line and the
        // line numbers of messages end where the editor shows them ending.
        source_.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        source_.replace(QLatin1Char('\r'), QLatin1Char('\n'));

        while (pos_ < source_.size()) {
            if (source_[pos_] == QLatin1Char('\\')) {
                markerAt();
                continue;
            }
            const qsizetype start = pos_;
            while (pos_ < source_.size() && source_[pos_] != QLatin1Char('\\'))
                ++pos_;
            textRun(QStringView(source_).mid(start, pos_ - start), start);
        }
        if (dropDepth_ > 0)
            failAt(dropAt_, QStringLiteral("\\%1 is never closed with \\%1*").arg(dropSpan_));
        if (sidebar_)
            failAt(sidebarAt_, QStringLiteral("\\esb is never closed with \\esbe"));
        finishVerse();
        if (!idSeen_)
            failAt(0, QStringLiteral("no \\id line: a USFM file names its book first"));
    }

private:
    QString where(qsizetype at) const
    {
        int line = 1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < at && i < source_.size(); ++i)
            if (source_[i] == QLatin1Char('\n'))
                ++line, lineStart = i + 1;
        return QStringLiteral("%1:%2:%3").arg(name_).arg(line).arg(at - lineStart + 1 + (line == 1 && bomSkipped_ ? 1 : 0));
    }

    [[noreturn]] void failAt(qsizetype at, const QString& message) const
    {
        fail(where(at) + QStringLiteral(": ") + message);
    }

    // The next word after a marker (\c 1, \v 3, \id GEN), leaving pos_ after it.
    QStringView nextWord()
    {
        while (pos_ < source_.size() && isUsfmSpace(source_[pos_]))
            ++pos_;
        const qsizetype start = pos_;
        while (pos_ < source_.size() && !isUsfmSpace(source_[pos_]) && source_[pos_] != QLatin1Char('\\'))
            ++pos_;
        return QStringView(source_).mid(start, pos_ - start);
    }

    // The one space or tab that ends a marker or its number is not text.
    void skipTerminatingSpace()
    {
        if (pos_ < source_.size() && (source_[pos_] == QLatin1Char(' ') || source_[pos_] == QLatin1Char('\t')))
            ++pos_;
    }

    void markerAt()
    {
        const qsizetype at = pos_;
        ++pos_;
        if (pos_ < source_.size() && source_[pos_] == QLatin1Char('+'))
            ++pos_;
        const qsizetype nameStart = pos_;
        while (pos_ < source_.size() && isMarkerNameChar(source_[pos_]))
            ++pos_;
        Marker m;
        m.name = source_.mid(nameStart, pos_ - nameStart);
        if (m.name.isEmpty())
            failAt(at, QStringLiteral("a backslash that starts no marker"));
        if (pos_ < source_.size() && source_[pos_] == QLatin1Char('*')) {
            m.closing = true;
            ++pos_;
        } else if (isMilestone(m.name)) {
            skipMilestone(at, m.name);
            return;
        } else {
            skipTerminatingSpace();
        }
        marker(m, at);
    }

    // \name-s |who="Pilate"\* or \ts\*: the attributes, if any, up to the \* that ends them.
    void skipMilestone(qsizetype at, const QString& name)
    {
        // Attributes end where their span does; a milestone only breaks off a run of them.
        attributes_ = false;
        qsizetype i = pos_;
        while (i < source_.size() && (source_[i] == QLatin1Char(' ') || source_[i] == QLatin1Char('\t')))
            ++i;
        if (i < source_.size() && source_[i] == QLatin1Char('|')) {
            const qsizetype end = source_.indexOf(QLatin1String("\\*"), i);
            if (end < 0)
                failAt(at, QStringLiteral("the attributes of \\%1 are never closed with \\*").arg(name));
            pos_ = end + 2;
            return;
        }
        if (QStringView(source_).mid(i).startsWith(QLatin1String("\\*")))
            pos_ = i + 2;
        else
            skipTerminatingSpace();
    }

    void marker(const Marker& m, qsizetype at)
    {
        // Attributes run from a bar to the next marker, which closes their span.
        attributes_ = false;
        if (sidebar_) {
            // A sidebar is study content, left out whole up to its \esbe; it holds paragraphs and
            // notes but never a verse or a chapter.
            if (m.name == QLatin1String("esbe"))
                sidebar_ = false;
            else if (!m.closing && isOneOf(m.name, "id", "c", "v"))
                failAt(sidebarAt_, QStringLiteral("\\esb is never closed with \\esbe"));
            return;
        }
        if (dropDepth_ > 0) {
            // Inside a note or another left-out span only its own end matters; a verse, chapter
            // or paragraph marker means the end is missing.
            if (m.name == dropSpan_)
                dropDepth_ += m.closing ? -1 : 1;
            else if (!m.closing && !isCharacterStyle(m.name) && !usfm::dropsSpanStyle(m.name))
                failAt(dropAt_, QStringLiteral("\\%1 is never closed with \\%1*").arg(dropSpan_));
            return;
        }
        if (m.closing) {
            if (charDepth_ > 0)
                --charDepth_;
            return;
        }
        if (m.name == QLatin1String("id")) {
            startBook(at);
            return;
        }
        if (m.name == QLatin1String("c")) {
            finishVerse();
            dropping_ = false;
            charDepth_ = 0;
            const QStringView word = nextWord();
            bool ok = false;
            chapter_ = word.toInt(&ok);
            if (!ok || chapter_ < 1)
                failAt(at, QStringLiteral("\\c needs a chapter number, not \"%1\"").arg(word));
            if (!idSeen_)
                failAt(at, QStringLiteral("\\c before the \\id line"));
            return;
        }
        if (m.name == QLatin1String("v")) {
            startVerse(at);
            return;
        }
        if (m.name == QLatin1String("esb")) {
            sidebar_ = true;
            sidebarAt_ = at;
            return;
        }
        if (usfm::dropsSpanStyle(m.name)) {
            dropSpan_ = m.name;
            dropDepth_ = 1;
            dropAt_ = at;
            return;
        }
        if (isCharacterStyle(m.name)) {
            ++charDepth_;
            return;
        }
        // Paragraphs, poetry, lists, headings, tables: the line break before them is the
        // source's white space; the marker itself adds none.
        charDepth_ = 0;
        dropping_ = usfm::dropsParagraphStyle(m.name);
    }

    void startVerse(qsizetype at)
    {
        const QStringView word = nextWord();
        const std::optional<usfm::VerseNumber> number = usfm::parseVerseNumber(word);
        if (!number)
            failAt(at, QStringLiteral("\\v needs a verse number, not \"%1\"").arg(word));
        if (!chapter_)
            failAt(at, QStringLiteral("\\v %1 before the first \\c").arg(word));
        skipTerminatingSpace();
        checkInterrupt();
        dropping_ = false;
        // \v 1a ... \v 1b: the parts of one verse make one row.
        if (number->part && inVerse_ && number->first >= verse_ && number->first <= verseLast_)
            return;
        finishVerse();
        verse_ = number->first;
        verseLast_ = number->last;
        inVerse_ = keepBook_;
        verseAt_ = at;
    }

    void textRun(QStringView run, qsizetype at)
    {
        if (dropDepth_ > 0 || dropping_ || sidebar_ || attributes_)
            return;
        if (!inVerse_) {
            // Headings, titles and introductions are left out above; any other text here would
            // be lost without a word (a chapter whose \v markers are missing).
            const qsizetype first = firstTextAt(run);
            if (keepBook_ && first >= 0)
                failAt(at + first, QStringLiteral("text outside any verse (\"%1\"): verse text follows a \\v marker")
                                       .arg(run.mid(first).trimmed().left(30)));
            return;
        }
        if (charDepth_ > 0) {
            // \w gracious|strong="H2587"\w*, \rb 道|dào\rb*: after the bar come attributes.
            const qsizetype bar = run.indexOf(QLatin1Char('|'));
            if (bar >= 0) {
                run = run.left(bar);
                attributes_ = true;
            }
        }
        for (qsizetype i = 0; i < run.size(); ++i) {
            const QChar c = run[i];
            if (c == QLatin1Char('~'))
                verseText_ += QChar(0x00A0); // USFM's no-break space
            else if (c == QLatin1Char('/') && i + 1 < run.size() && run[i + 1] == QLatin1Char('/'))
                ++i; // an optional line break: no text
            else
                verseText_ += c;
        }
        if (verseText_.size() > maxVerseBytes)
            failAt(verseAt_, verseTooLongMessage(QStringLiteral("%1 %2:%3").arg(osisId_).arg(chapter_).arg(verse_)));
    }

    void startBook(qsizetype at)
    {
        finishVerse();
        if (idSeen_)
            failAt(at, QStringLiteral("a second \\id line: one book per file"));
        idSeen_ = true;
        const QStringView code = nextWord();
        const usfm::BookCode book = usfm::bookOfCode(code);
        canon_ = book.canonIndex;
        keepBook_ = true;
        if (book.kind == usfm::BookCode::Kind::Canon || book.kind == usfm::BookCode::Kind::Other) {
            osisId_ = book.osisId;
            englishName_ = book.englishName;
        } else if (code.isEmpty()) {
            failAt(at, QStringLiteral("\\id names no book: it starts with a book code such as GEN or MAT"));
        } else if (book.kind == usfm::BookCode::Kind::Matter) {
            keepBook_ = false;
        } else {
            // A typo here would lose the whole book without a word.
            failAt(at,
                   QStringLiteral("\\id names the unknown book code \"%1\" (USFM codes are like GEN, EXO, MAT, REV, TOB)")
                       .arg(code));
        }
        if (onBook_ && keepBook_)
            onBook_(englishName_);
        // The rest of the \id line is a description, not text.
        while (pos_ < source_.size() && source_[pos_] != QLatin1Char('\n'))
            ++pos_;
        idWhere_ = where(at);
    }

    void finishVerse()
    {
        if (!inVerse_)
            return;
        inVerse_ = false;
        if (!book_)
            book_ = &addBook(text_, osisId_, canon_, englishName_, idWhere_);
        // Line and column are counted only for a message: counting them for every verse would
        // read the file again and again.
        BookBuilder(*book_).add(chapter_, verse_, VerseText::finished(verseText_), [this] { return where(verseAt_); });
        verseText_.clear();
    }

    QString name_;
    ScriptureText& text_;
    const BookProgress& onBook_;
    QString source_;
    bool bomSkipped_ = false;
    qsizetype pos_ = 0;
    bool idSeen_ = false;
    bool keepBook_ = false;
    int canon_ = -1;
    QString osisId_;
    QString englishName_;
    QString idWhere_;
    SourceBook* book_ = nullptr;
    int chapter_ = 0;
    int verse_ = 0;
    int verseLast_ = 0;
    bool inVerse_ = false;
    qsizetype verseAt_ = 0;
    QString verseText_;
    bool dropping_ = false;   // in a heading, title or other paragraph that is not verse text
    int charDepth_ = 0;       // character styles open
    bool attributes_ = false; // after a bar in a character style
    QString dropSpan_;
    int dropDepth_ = 0;
    qsizetype dropAt_ = 0;
    bool sidebar_ = false; // between \esb and \esbe
    qsizetype sidebarAt_ = 0;
};

// Enough of a file's start to find its \id line after a comment or two.
constexpr qint64 headBytes = 64 * 1024;

bool hasUsfmName(const QString& name)
{
    return name.endsWith(QLatin1String(".usfm"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".sfm"), Qt::CaseInsensitive);
}

} // namespace

// The first bytes of a file as text: UTF-16 by its byte order mark, else UTF-8 without its mark;
// a character cut at the end does not matter to what is looked for in a head.
static QString decodedHead(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

bool isUsfmFile(const QString& path)
{
    if (hasUsfmName(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString head = decodedHead(file.read(4096));
    const qsizetype first = firstTextAt(head);
    return first >= 0 && head[first] == QLatin1Char('\\');
}

void readUsfmBook(const QString& name, const QByteArray& bytes, ScriptureText& text, const BookProgress& onBook)
{
    UsfmBook(name, text, onBook).read(bytes);
}

std::optional<int> usfmBookOfHead(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString head = decodedHead(file.read(headBytes));
    // The first marker that is \id; its code ends at white space. A head that ends inside the code
    // tells nothing.
    for (qsizetype at = head.indexOf(QLatin1String("\\id")); at >= 0; at = head.indexOf(QLatin1String("\\id"), at + 1)) {
        qsizetype i = at + 3;
        if (i >= head.size() || !isUsfmSpace(head[i]))
            continue;
        while (i < head.size() && isUsfmSpace(head[i]))
            ++i;
        const qsizetype start = i;
        while (i < head.size() && !isUsfmSpace(head[i]) && head[i] != QLatin1Char('\\'))
            ++i;
        if (i >= head.size())
            return std::nullopt;
        return usfm::bookOfCode(QStringView(head).mid(start, i - start)).canonIndex;
    }
    return std::nullopt;
}

void readUsfm(const QString& path, ScriptureText& text, const BookProgress& onBook)
{
    QStringList files;
    const QFileInfo info(path);
    if (info.isDir()) {
        const QDir dir(path);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name))
            if (hasUsfmName(name))
                files << dir.filePath(name);
        if (files.isEmpty())
            fail(QStringLiteral("folder %1 holds no USFM files (*.usfm, *.sfm)").arg(path));
        if (text.canonicalOrderWanted)
            files = inCanonicalOrder(files, text, usfmBookOfHead);
    } else {
        files << path;
    }
    for (const QString& file : files) {
        readUsfmBook(file, readFileBytes(file, QString()), text, onBook);
        // One book a file: it is finished with its file.
        handOverBooks(text);
    }
}

} // namespace import
