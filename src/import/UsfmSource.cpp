/*
 * Reads a folder of USFM files into one shared ScriptureText, one UsfmFile per file in name order.
 * UsfmFile scans the decoded text once, splitting it into markers (from a backslash) and text runs
 * (up to the next backslash). Markers drive its state: \id opens the book, \c and \v set the
 * chapter and verse, left-out spans nest by depth, and paragraph markers either hide text or add a
 * separator. Text runs reach verseText_ only inside a verse of a kept book. finishVerse hands each
 * finished verse to BookBuilder and creates the book on its first verse.
 */
#include "import/UsfmSource.h"

#include "import/Canon.h"
#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "import/Utf8File.h"
#include "import/VerseText.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace import {

namespace {

bool isOneOf(QStringView name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// Paragraph markers whose text is not verse text: headings, titles, introductions, labels.
bool dropsParagraph(QStringView marker)
{
    // Compared after trailing digits are stripped, so "s2", "mt1", "toc3" and "imt2" all match
    // here, while "q1" becomes "q" and is kept.
    static const char* const prefixes[] = {"s", "ms", "mr", "sr", "r", "d", "sp", "mt", "mte", "h", "toc", "toca",
                                           "is", "ip", "ipi", "im", "imi", "ipq", "imq", "ipr", "iq", "ib", "ili",
                                           "iot", "io", "iex", "imt", "imte", "ie", "cl", "cd", "cp", "ca", "rem",
                                           "ide", "sts", "usfm", "restore", "lit", "qa", "periph"};
    QStringView base = marker;
    while (!base.isEmpty() && base.back().isDigit())
        base.chop(1);
    for (const char* p : prefixes)
        if (base == QLatin1String(p))
            return true;
    return false;
}

// Character-level spans left out with their content: notes, cross references, figures, and
// alternate or published verse numbers.
bool dropsSpan(QStringView marker)
{
    // Exact names only, with no digit stripping; these spans are cut out together with everything
    // up to their matching closing marker.
    return isOneOf(marker, {"f", "fe", "ef", "x", "ex", "fig", "va", "vp", "ca", "rq"});
}

struct Marker {
    QString name;     // without the backslash, "+" or "*"
    bool closing = false;
};

// State is valid for a single read() call; every error goes through failAt or fail, which never
// return, so one bad file ends the whole folder read.
class UsfmFile {
public:
    UsfmFile(const QString& path, ScriptureText& text) : path_(path), text_(text) {}

    void read()
    {
        // readUtf8File rejects malformed UTF-8 and strips a leading byte order mark; bomSkipped_
        // lets where() report columns as they are in the file.
        source_ = readUtf8File(path_, QString(), &bomSkipped_);

        while (pos_ < source_.size()) {
            const QChar c = source_[pos_];
            if (c == QLatin1Char('\\')) {
                markerAt();
                continue;
            }
            const qsizetype start = pos_;
            while (pos_ < source_.size() && source_[pos_] != QLatin1Char('\\'))
                ++pos_;
            textRun(QStringView(source_).mid(start, pos_ - start));
        }
        // Flushes the last verse of the file, which no later \c or \v closes.
        finishVerse();
        if (!idSeen_)
            failAt(0, QStringLiteral("no \\id line: a USFM file names its book first"));
    }

    // Called with the English name only for books that are kept, so front and back matter never
    // reaches it.
    std::function<void(const QString&)> onBook;

private:
    QString where(qsizetype at) const
    {
        int line = 1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < at && i < source_.size(); ++i)
            if (source_[i] == QLatin1Char('\n'))
                ++line, lineStart = i + 1;
        return QStringLiteral("%1:%2:%3").arg(path_).arg(line).arg(at - lineStart + 1 + (line == 1 && bomSkipped_ ? 1 : 0));
    }

    [[noreturn]] void failAt(qsizetype at, const QString& message) const { fail(where(at) + QStringLiteral(": ") + message); }

    // The next word after a marker (\c 1, \v 3, \id GEN), leaving pos_ after it.
    QStringView nextWord()
    {
        // Skips any white space, newlines included; stops at white space or a backslash, so "\v\p"
        // yields an empty word.
        while (pos_ < source_.size() && source_[pos_].isSpace())
            ++pos_;
        const qsizetype start = pos_;
        while (pos_ < source_.size() && !source_[pos_].isSpace() && source_[pos_] != QLatin1Char('\\'))
            ++pos_;
        return QStringView(source_).mid(start, pos_ - start);
    }

    void markerAt()
    {
        const qsizetype at = pos_;
        ++pos_;
        Marker m;
        // A "+" marks a nested character style (\+w); it is skipped so "\+w" and "\w" carry the
        // same name.
        if (pos_ < source_.size() && source_[pos_] == QLatin1Char('+'))
            ++pos_;
        const qsizetype nameStart = pos_;
        while (pos_ < source_.size() && (source_[pos_].isLetterOrNumber() || source_[pos_] == QLatin1Char('-')))
            ++pos_;
        m.name = source_.mid(nameStart, pos_ - nameStart);
        if (pos_ < source_.size() && source_[pos_] == QLatin1Char('*'))
            m.closing = true, ++pos_;
        else if (pos_ < source_.size() && (source_[pos_] == QLatin1Char(' ') || source_[pos_] == QLatin1Char('\t')))
            ++pos_;   // the one space that ends a marker is not text
        // A backslash followed by a space, "*" or punctuation has no name here.
        if (m.name.isEmpty())
            failAt(at, QStringLiteral("a backslash that starts no marker"));
        marker(m, at);
    }

    void marker(const Marker& m, qsizetype at)
    {
        // A span nested inside one of the same name raises the depth, so only the matching close
        // ends it. A paragraph marker inside, e.g. "\f + \ft note \p", is reported as an unclosed
        // span; character styles such as \fr and \ft pass through.
        if (dropDepth_ > 0) {
            // Inside a note or other left-out span: only its own end matters.
            if (m.closing && m.name == dropSpan_)
                --dropDepth_;
            else if (!m.closing && m.name == dropSpan_)
                ++dropDepth_;
            if (dropDepth_ > 0 && !m.closing && isParagraphBreak(m.name))
                failAt(at, QStringLiteral("\\%1 is never closed with \\%1*").arg(dropSpan_));
            return;
        }
        // Closing character styles other than \w* change nothing; their text was already kept.
        if (m.closing) {
            if (m.name == QLatin1String("w"))
                inWord_ = false;
            return;
        }
        if (m.name == QLatin1String("id")) {
            startBook(at);
            return;
        }
        if (m.name == QLatin1String("c")) {
            finishVerse();
            // A heading hidden by dropping_ ends at the next chapter or verse, not only at the
            // next paragraph marker.
            dropping_ = false;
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
            finishVerse();
            dropping_ = false;
            const QStringView word = nextWord();
            // "3" or a range "3-4": the verse is filed under its first number.
            const qsizetype dash = word.indexOf(QLatin1Char('-'));
            bool ok = false;
            // "3-4" is filed as 3; a leading dash gives dash == 0, so "-4" is parsed whole and
            // rejected as below 1.
            verse_ = (dash > 0 ? word.left(dash) : word).toInt(&ok);
            if (!ok || verse_ < 1)
                failAt(at, QStringLiteral("\\v needs a verse number, not \"%1\"").arg(word));
            if (!chapter_)
                failAt(at, QStringLiteral("\\v %1 before the first \\c").arg(word));
            checkInterrupt();
            // Verses of a front or back matter book are opened but never collect text or reach a
            // book.
            inVerse_ = keepBook_;
            verseAt_ = at;
            verseText_ = VerseText();
            return;
        }
        // Checked before isParagraphBreak; that function also answers false for these names.
        if (dropsSpan(m.name)) {
            dropSpan_ = m.name;
            dropDepth_ = 1;
            return;
        }
        if (isParagraphBreak(m.name)) {
            // Each paragraph marker sets dropping_ anew: \s hides the text after it until \p or a
            // verse or chapter clears it.
            dropping_ = dropsParagraph(m.name);
            if (inVerse_)
                verseText_.separator();
            return;
        }
        // Other character styles (\nd, \wj, \add) need no state: their text runs are kept as plain
        // verse text.
        if (m.name == QLatin1String("w"))
            inWord_ = true;
    }

    // Any marker that is not a character style: paragraphs, poetry, lists, headings, tables.
    static bool isParagraphBreak(QStringView name)
    {
        // Any marker not listed here and not a left-out span counts as a paragraph break, unknown
        // markers included.
        static const char* const characterStyles[] = {
            "add", "bk", "dc", "k", "nd", "ord", "pn", "png", "addpn", "qt", "sig", "sls", "tl", "wj", "em", "bd",
            "it", "bdit", "no", "sc", "sup", "w", "wg", "wh", "wa", "rb", "pro", "jmp", "lik", "liv", "litl", "qs",
            "qac", "ndx", "xt", "fv", "fr", "fq", "fqa", "fk", "fl", "fw", "fp", "ft", "fdc", "fm", "xo", "xk", "xq",
            "xta", "xop", "xot", "xnt", "xdc", "cat", "f", "fe", "ef", "x", "ex", "fig", "va", "vp", "ca", "rq"};
        for (const char* s : characterStyles)
            if (name == QLatin1String(s))
                return false;
        return !dropsSpan(name);
    }

    void textRun(QStringView run)
    {
        // Text between \c and the first \v, in hidden paragraphs or inside left-out spans is
        // skipped.
        if (dropDepth_ > 0 || dropping_ || !inVerse_)
            return;
        if (inWord_) {
            // \w gracious|strong="H2587"\w*: the attributes after the bar are not text.
            const qsizetype bar = run.indexOf(QLatin1Char('|'));
            if (bar >= 0)
                run = run.left(bar);
        }
        verseText_.append(run);
    }

    void startBook(qsizetype at)
    {
        // Closes any verse still open before the book identity changes.
        finishVerse();
        if (idSeen_)
            failAt(at, QStringLiteral("a second \\id line: one book per file"));
        idSeen_ = true;
        const QStringView code = nextWord();
        canon_ = canonIndexOfUsfmCode(code);
        keepBook_ = true;
        if (canon_ >= 0) {
            osisId_ = QString::fromLatin1(canonBooks[canon_].osisId);
            englishName_ = QString::fromLatin1(canonBooks[canon_].englishName);
        } else if (isOneOf(code, {"FRT", "BAK", "OTH", "INT", "CNC", "GLO", "TDX", "NDX"}) || code.isEmpty()) {
            keepBook_ = false;   // front and back matter: no verses
        } else {
            // A code outside the canon is kept under its upper-cased form as both identifier and
            // name.
            osisId_ = code.toString().toUpper();
            englishName_ = osisId_;
        }
        if (onBook && keepBook_)
            onBook(englishName_);
        // The rest of the \id line is a description, not text.
        while (pos_ < source_.size() && source_[pos_] != QLatin1Char('\n'))
            ++pos_;
        // Stored for addBook, which runs only once a verse is finished.
        idWhere_ = where(at);
    }

    void finishVerse()
    {
        // Reported at the verse's \v, where the unclosed span began its verse, not where the verse
        // ended.
        if (dropDepth_ > 0 && inVerse_)
            fail(where(verseAt_) + QStringLiteral(": \\%1 is never closed with \\%1*").arg(dropSpan_));
        if (!inVerse_)
            return;
        inVerse_ = false;
        inWord_ = false;
        // The book is created at its first finished verse, so a file whose book has no verses adds
        // no book.
        if (!book_)
            book_ = &addBook(text_, osisId_, canon_, englishName_, idWhere_);
        // Line and column are counted only for a message: counting them for every verse would
        // read the file again and again.
        BookBuilder(*book_).add(chapter_, verse_, verseText_.finish(), [this] { return where(verseAt_); });
    }

    QString path_;
    ScriptureText& text_;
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
    bool inVerse_ = false;
    bool inWord_ = false;
    bool dropping_ = false;
    QString dropSpan_;
    // Nesting depth of the span named dropSpan_; above 0 all text and all other markers are
    // ignored.
    int dropDepth_ = 0;
    qsizetype verseAt_ = 0;
    VerseText verseText_;
};

} // namespace

// Fails if the folder is missing or holds no *.usfm or *.sfm files; extensions match in any case
// and hidden files are included.
ScriptureText readUsfmFolder(const QString& folder, const std::function<void(const QString&)>& onBook)
{
    const QDir dir(folder);
    if (!dir.exists())
        fail(QStringLiteral("cannot read folder %1").arg(folder));
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name))
        if (name.endsWith(QLatin1String(".usfm"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".sfm"), Qt::CaseInsensitive))
            files << dir.filePath(name);
    if (files.isEmpty())
        fail(QStringLiteral("folder %1 holds no USFM files (*.usfm, *.sfm)").arg(folder));

    ScriptureText text;
    // Each file gets its own parser but all add their books to the same text.
    for (const QString& path : files) {
        UsfmFile file(path, text);
        file.onBook = onBook;
        file.read();
    }
    // Files come in name order; the books' canonical order is restored when rows are made.
    return text;
}

} // namespace import
