/*
 * Reads OSIS and Zefania Bible XML into a ScriptureText by streaming through a QXmlStreamReader
 * held in an XmlFile, which owns the open file and the reader and gives the current
 * "path:line:column" to every failure. OsisReader looks at every token, collects the characters of
 * the open verse into a VerseText from the verse's start to its container end or its eID
 * milestone, and hands each finished verse to the current book, starting a book whenever the OSIS
 * book id changes. ZefaniaReader reacts only to start elements: BIBLEBOOK and CHAPTER set the
 * current book and chapter, and readVerse reads each VERS through its own end tag. xmlKindOf opens
 * the file on its own just to look at the root element, and interrupts are checked once per verse.
 */
#include "import/XmlSource.h"

#include "import/Canon.h"
#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "import/MarkupNames.h"
#include "import/VerseText.h"

#include <QFile>
#include <QXmlStreamReader>

#include <optional>

namespace import {

namespace {

class XmlFile {
public:
    // file_ is declared before reader_, so the device is opened before the reader is pointed at it
    // and outlives it on destruction; an unreadable file fails here with its path and the system's
    // reason, before anything is parsed.
    explicit XmlFile(const QString& path) : path_(path), file_(path)
    {
        if (!file_.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read %1: %2").arg(path, file_.errorString()));
        reader_.setDevice(&file_);
    }

    QXmlStreamReader& reader() { return reader_; }

    QString where() const
    {
        // Line and column are where the reader stands now, just after the last token read, so a
        // message built later points at a later place; a verse keeps its own start in openWhere_
        // for that reason.
        return QStringLiteral("%1:%2:%3").arg(path_).arg(reader_.lineNumber()).arg(reader_.columnNumber());
    }

    [[noreturn]] void failHere(const QString& message) const { fail(where() + QStringLiteral(": ") + message); }

    // After the read loop: a malformed file reports where the parser stopped.
    void checkWellFormed() const
    {
        if (reader_.hasError())
            failHere(reader_.errorString());
    }

private:
    QString path_;
    QFile file_;
    QXmlStreamReader reader_;
};

// Skips the current element with everything inside it.
void skipElement(XmlFile& file)
{
    // skipCurrentElement reads up to the matching end tag, and a malformed file can stop it early;
    // checking at once turns that into a failure at the place the parser stopped instead of
    // letting the caller read on from an error state.
    file.reader().skipCurrentElement();
    file.checkWellFormed();
}

int positiveNumber(QStringView text)
{
    bool ok = false;
    // Zero, negative, non-numeric and out-of-range text all give 0, which every caller treats as
    // "not valid": " 3 " gives 3, while "3-4" and "-1" give 0.
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

struct OsisRef {
    QString book;
    int chapter = 0;
    int verse = 0;
};

// "Gen.1.1", "KJV:Gen.1.1", or a list "Gen.1.1 Gen.1.2" whose first verse is taken.
std::optional<OsisRef> parseOsisRef(QStringView id)
{
    // Traced: "KJV:Gen.1.1 Gen.1.2" is cut at the first space to "KJV:Gen.1.1", then after the
    // first colon to "Gen.1.1", and splits into Gen, 1, 1; "Gen.1" has two parts and "Gen.0.1" a
    // zero chapter, so both give nullopt.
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
    if (ref.book.isEmpty() || !ref.chapter || !ref.verse)
        return std::nullopt;
    return ref;
}

class OsisReader {
public:
    OsisReader(const QString& path, const BookProgress& onBook)
        : file_(path), onBook_(onBook)
    {
    }

    ScriptureText read()
    {
        QXmlStreamReader& xml = file_.reader();
        // Characters are kept only while a verse is open, so text and white space between verses
        // add nothing.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement())
                startElement();
            else if (xml.isEndElement())
                endElement();
            else if (xml.isCharacters() && inVerse())
                verseText_.append(xml.text());
        }
        // The parse error comes first: a truncated file stops the loop with an error, and that is
        // reported rather than the verse it left open.
        file_.checkWellFormed();
        if (inVerse())
            file_.failHere(QStringLiteral("verse %1 is never closed").arg(openId_));
        // The text is moved out, so read is called once per reader.
        return std::move(text_);
    }

private:
    // openId_ is only set from an id that parsed with a non-empty book, and finishVerse clears it,
    // so it stands for an open verse.
    bool inVerse() const { return !openId_.isEmpty(); }

    void startElement()
    {
        QXmlStreamReader& xml = file_.reader();
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        // Only while the language is still empty: the first osisText with an xml:lang gives it,
        // later ones do not replace it.
        if (name == QLatin1String("osisText") && text_.language.isEmpty())
            text_.language = attributes.value(QLatin1String("xml:lang")).toString();
        if (name == QLatin1String("verse")) {
            startVerse(attributes);
            return;
        }
        // These are skipped whole, with all the text inside, before the inVerse check, so a title
        // between verses is left out the same way as a note inside one.
        if (isOneOf(name, {"note", "title", "speaker", "figure", "header"})) {
            const bool wasNote = name == QLatin1String("note");
            skipElement(file_);
            if (wasNote && inVerse())
                verseText_.softBreak();
            return;
        }
        if (!inVerse())
            return;
        // lb and br are empty elements, so only their start adds a separator, while l, lg, p, div,
        // chapter, list and item mark both ends; a run of separators is harmless because finishing
        // turns any run of white space into one space.
        if (isOneOf(name, {"q", "transChange"}))
            verseText_.softBreak();
        else if (isOneOf(name, {"lb", "l", "lg", "p", "div", "chapter", "list", "item", "br"}))
            verseText_.separator();
    }

    void endElement()
    {
        QXmlStreamReader& xml = file_.reader();
        const QStringView name = xml.name();
        // A milestone start such as <verse sID="x" osisID="Gen.1.1"/> is empty, so its end event
        // follows at once; containerVerse_ is false then, and that end is ignored.
        if (name == QLatin1String("verse")) {
            // A container verse ends here; a milestone's end is its own <verse eID/> element.
            if (inVerse() && containerVerse_)
                finishVerse();
            return;
        }
        if (!inVerse())
            return;
        if (isOneOf(name, {"q", "transChange"}))
            verseText_.softBreak();
        else if (isOneOf(name, {"l", "lg", "p", "div", "chapter", "list", "item"}))
            verseText_.separator();
    }

    void startVerse(const QXmlStreamAttributes& attributes)
    {
        const QStringView eID = attributes.value(QLatin1String("eID"));
        if (!eID.isEmpty()) {
            // Only an open milestone verse can be closed by an eID; with no verse open, or a
            // container open, the eID is refused.
            if (!inVerse() || containerVerse_)
                file_.failHere(QStringLiteral("verse end %1 without its start").arg(eID));
            finishVerse();
            return;
        }
        // Verses never nest: a start while one is open fails, naming both ids.
        if (inVerse())
            file_.failHere(QStringLiteral("verse %1 starts inside verse %2").arg(attributes.value(QLatin1String("osisID")), openId_));
        const QStringView id = attributes.value(QLatin1String("osisID"));
        const std::optional<OsisRef> ref = parseOsisRef(id);
        if (!ref)
            file_.failHere(QStringLiteral("verse without a valid osisID (\"%1\"); expected Book.Chapter.Verse").arg(id));
        // Checked once per verse, before any of its state changes.
        checkInterrupt();
        openId_ = id.toString();
        openWhere_ = file_.where();
        // No sID means a container verse, <verse osisID="...">, closed by its own </verse>; with
        // an sID it is a milestone, closed by a later <verse eID/>.
        containerVerse_ = attributes.value(QLatin1String("sID")).isEmpty();
        openRef_ = *ref;
        // A fresh VerseText for each verse, so nothing carries over from the last one.
        verseText_ = VerseText();
    }

    void finishVerse()
    {
        // book_ is compared only with the previous verse's book, so a new book is added each time
        // the OSIS id changes from one verse to the next.
        if (!book_ || book_->osisId != openRef_.book) {
            const int canon = canonIndexOfOsisId(openRef_.book);
            // Progress shows the canonical English name when the OSIS id is one of the canon's
            // books, else the id itself.
            onBook_(canon >= 0 ? QString::fromLatin1(canonBooks[canon].englishName) : openRef_.book);
            book_ = &addBook(text_, openRef_.book, canon, openRef_.book, openWhere_);
        }
        // The verse is placed at the position where it started, not where it ended.
        BookBuilder(*book_).add(openRef_.chapter, openRef_.verse, verseText_.finish(), openWhere_);
        openId_.clear();
    }

    XmlFile file_;
    const BookProgress& onBook_;
    ScriptureText text_;
    SourceBook* book_ = nullptr;
    QString openId_;
    QString openWhere_;
    OsisRef openRef_;
    bool containerVerse_ = false;
    VerseText verseText_;
};

// Zefania's numbers for books outside the 66, as its schema names them.
QString zefaniaBookId(int number)
{
    // Numbers 1 to canonBookCount take the canon's OSIS id; any other gives a made-up id, such as
    // 70 giving "Book70".
    if (number >= 1 && number <= canonBookCount)
        return QString::fromLatin1(canonBooks[number - 1].osisId);
    return QStringLiteral("Book%1").arg(number);
}

class ZefaniaReader {
public:
    ZefaniaReader(const QString& path, const BookProgress& onBook) : file_(path), onBook_(onBook) {}

    ScriptureText read()
    {
        QXmlStreamReader& xml = file_.reader();
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const QStringView name = xml.name();
            if (name == QLatin1String("language") && text_.language.isEmpty()) {
                // readElementText reads through the end of <language>, so its text is taken whole
                // and trimmed.
                text_.language = xml.readElementText().trimmed();
            } else if (name == QLatin1String("BIBLEBOOK")) {
                const QStringView number = xml.attributes().value(QLatin1String("bnumber"));
                const int n = positiveNumber(number);
                if (!n)
                    file_.failHere(QStringLiteral("BIBLEBOOK without a valid bnumber (\"%1\")").arg(number));
                const QString id = zefaniaBookId(n);
                // Within the canon the index is n - 1 and the canonical English name always wins
                // over bname; outside it, bname is used, or the made-up id when bname is empty.
                const int canon = n <= canonBookCount ? n - 1 : -1;
                QString englishName = xml.attributes().value(QLatin1String("bname")).toString();
                if (canon >= 0)
                    englishName = QString::fromLatin1(canonBooks[canon].englishName);
                else if (englishName.isEmpty())
                    englishName = id;
                onBook_(englishName);
                book_ = &addBook(text_, id, canon, englishName, file_.where());
                // Resetting the chapter makes a VERS that comes before the new book's first
                // CHAPTER fail rather than land in the old book's chapter.
                chapter_ = 0;
            } else if (name == QLatin1String("CHAPTER")) {
                const QStringView number = xml.attributes().value(QLatin1String("cnumber"));
                chapter_ = positiveNumber(number);
                if (!book_ || !chapter_)
                    file_.failHere(QStringLiteral("CHAPTER without a valid cnumber (\"%1\") inside a BIBLEBOOK").arg(number));
            } else if (name == QLatin1String("VERS")) {
                // readVerse reads the whole VERS through its end tag, so this loop never sees the
                // elements inside it.
                readVerse();
            }
        }
        file_.checkWellFormed();
        return std::move(text_);
    }

private:
    void readVerse()
    {
        QXmlStreamReader& xml = file_.reader();
        // Taken before the contents are read, so the row is placed at the VERS start tag.
        const QString where = file_.where();
        const QStringView number = xml.attributes().value(QLatin1String("vnumber"));
        const int verse = positiveNumber(number);
        if (!book_ || !chapter_ || !verse)
            file_.failHere(QStringLiteral("VERS without a valid vnumber (\"%1\") inside a CHAPTER").arg(number));
        checkInterrupt();
        VerseText text;
        // Depth counts the VERS itself as 1; each nested start adds one and each end takes one
        // away, and skipElement reads a note's end tag itself, so the note is never counted.
        // Traced: <VERS>a<STYLE>b</STYLE><BR/>c</VERS> goes 1, 2, 1, 2, 1, 0 and gives the text of
        // a, b and c.
        int depth = 1;
        while (depth > 0 && !xml.atEnd()) {
            xml.readNext();
            if (xml.isCharacters()) {
                text.append(xml.text());
            } else if (xml.isStartElement()) {
                const QStringView name = xml.name();
                if (isOneOf(name, {"NOTE", "XREF", "MEDIA"})) {
                    skipElement(file_);
                    text.softBreak();
                } else if (name == QLatin1String("BR")) {
                    text.separator();
                    ++depth;
                } else {
                    ++depth;
                }
            } else if (xml.isEndElement()) {
                --depth;
            }
        }
        // The loop also stops at the end of input, which includes a parse error, so a verse cut
        // off by a malformed file fails here instead of being added.
        file_.checkWellFormed();
        BookBuilder(*book_).add(chapter_, verse, text.finish(), where);
    }

    XmlFile file_;
    const BookProgress& onBook_;
    ScriptureText text_;
    SourceBook* book_ = nullptr;
    int chapter_ = 0;
};

} // namespace

XmlKind xmlKindOf(const QString& path)
{
    // A separate open of the file, read only until the first start element.
    XmlFile file(path);
    QXmlStreamReader& xml = file.reader();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("osis"))
                return XmlKind::Osis;
            if (xml.name() == QLatin1String("XMLBIBLE"))
                return XmlKind::Zefania;
            fail(QStringLiteral("%1 is neither OSIS nor Zefania XML: its root element is <%2>").arg(path, xml.name()));
        }
    }
    // Reached only when no start element came before the end: an empty file, or one that fails to
    // parse, which the check reports with line and column.
    file.checkWellFormed();
    fail(QStringLiteral("%1 is neither OSIS nor Zefania XML: it has no root element").arg(path));
}

ScriptureText readOsis(const QString& path, const BookProgress& onBook)
{
    return OsisReader(path, onBook).read();
}

ScriptureText readZefania(const QString& path, const BookProgress& onBook)
{
    return ZefaniaReader(path, onBook).read();
}

} // namespace import
