// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/cli/ProgressLines.h"

#include <QStringList>

#include <array>
#include <limits>

namespace import {

namespace {

// Both progressLine and parseProgressLine read this table, so a kind's leading word and its field
// count are defined once, for writing and reading alike.
struct KindWord {
    ProgressEvent::Kind kind;
    QLatin1String word;
    qsizetype fields; // besides the word itself
};

// Each field count must equal the number of words that progressLine's switch adds for that kind.
// For example, Book adds number, table and name, so its line has 4 tab-separated parts.
constexpr std::array<KindWord, 6> kindWords{{
    {ProgressEvent::Kind::Reading, QLatin1String("reading"), 2},
    {ProgressEvent::Kind::Book, QLatin1String("book"), 3},
    {ProgressEvent::Kind::Note, QLatin1String("note"), 1},
    {ProgressEvent::Kind::Finished, QLatin1String("finished"), 3},
    {ProgressEvent::Kind::Failed, QLatin1String("failed"), 2},
    {ProgressEvent::Kind::Cancelled, QLatin1String("cancelled"), 1},
}};

// Escapes backslash, tab, CR and LF and copies every other character unchanged. Because a
// backslash is doubled, a name holding a backslash then "t" becomes three characters, never the
// two of an escaped tab, so unescaped recovers it exactly.
QString escaped(const QString& word)
{
    QString out;
    out.reserve(word.size());
    for (const QChar c : word) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses escaped. A backslash at the end of the word, or one followed by any letter other than
// \\, t, r or n, yields nothing, and the whole line is then rejected.
std::optional<QString> unescaped(QStringView word)
{
    QString out;
    out.reserve(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] != QLatin1Char('\\')) {
            out += word[i];
            continue;
        }
        if (++i >= word.size())
            return std::nullopt;
        switch (word[i].unicode()) {
        case '\\':
            out += QLatin1Char('\\');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Yields nothing for text toLongLong cannot read, including an empty word or a value past the
// qint64 range, and for negative numbers.
std::optional<qint64> count(const QString& word)
{
    bool ok = false;
    const qint64 n = word.toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

} // namespace

// Each factory fills only the fields its kind uses. The rest keep their defaults: 0 for the book
// number, empty strings and default totals.
ProgressEvent ProgressEvent::bookRead(const QString& fromSource, const QString& book)
{
    ProgressEvent event;
    event.kind = Kind::Reading;
    event.source = fromSource;
    event.text = book;
    return event;
}

ProgressEvent ProgressEvent::bookBegun(int number, const QString& intoTable, const QString& name)
{
    ProgressEvent event;
    event.kind = Kind::Book;
    event.book = number;
    event.table = intoTable;
    event.text = name;
    return event;
}

ProgressEvent ProgressEvent::note(const QString& line)
{
    ProgressEvent event;
    event.kind = Kind::Note;
    event.text = line;
    return event;
}

ProgressEvent ProgressEvent::finished(const ImportTotals& counts)
{
    ProgressEvent event;
    event.kind = Kind::Finished;
    event.totals = counts;
    return event;
}

ProgressEvent ProgressEvent::failed(const QString& message, const QString& fileOutcome)
{
    ProgressEvent event;
    event.kind = Kind::Failed;
    event.text = message;
    event.outcome = fileOutcome;
    return event;
}

ProgressEvent ProgressEvent::cancelled(const QString& fileOutcome)
{
    ProgressEvent event;
    event.kind = Kind::Cancelled;
    event.outcome = fileOutcome;
    return event;
}

// Every Kind has an entry in kindWords, so exactly one leading word is added. For example,
// bookBegun(2, "kjv", "Exodus") gives "book\t2\tkjv\tExodus\n".
QString progressLine(const ProgressEvent& event)
{
    QStringList words;
    for (const KindWord& k : kindWords)
        if (k.kind == event.kind)
            words << QString(k.word);
    switch (event.kind) {
    case ProgressEvent::Kind::Reading:
        words << escaped(event.source) << escaped(event.text);
        break;
    case ProgressEvent::Kind::Book:
        words << QString::number(event.book) << escaped(event.table) << escaped(event.text);
        break;
    case ProgressEvent::Kind::Note:
        words << escaped(event.text);
        break;
    // The totals are plain digits and need no escaping.
    case ProgressEvent::Kind::Finished:
        words << QString::number(event.totals.rows) << QString::number(event.totals.books)
              << QString::number(event.totals.chapters);
        break;
    case ProgressEvent::Kind::Failed:
        words << escaped(event.text) << escaped(event.outcome);
        break;
    case ProgressEvent::Kind::Cancelled:
        words << escaped(event.outcome);
        break;
    }
    // Tabs inside words are already escaped, so the tabs that remain separate words and nothing
    // else.
    return words.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

// Splits on raw tabs before unescaping, which is safe because escaped words hold no tab. An empty
// line splits into a single empty part, which matches no kind word. A line with an unknown word or
// the wrong number of parts yields nothing, so the reader can skip it.
std::optional<ProgressEvent> parseProgressLine(QStringView line)
{
    const QList<QStringView> parts = line.split(QLatin1Char('\t'));
    const KindWord* kind = nullptr;
    for (const KindWord& k : kindWords)
        if (parts.front() == k.word)
            kind = &k;
    if (!kind || parts.size() != kind->fields + 1)
        return std::nullopt;
    QStringList words;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const std::optional<QString> word = unescaped(parts[i]);
        if (!word)
            return std::nullopt;
        words << *word;
    }

    ProgressEvent event;
    event.kind = kind->kind;
    switch (event.kind) {
    case ProgressEvent::Kind::Reading:
        event.source = words[0];
        event.text = words[1];
        break;
    case ProgressEvent::Kind::Book: {
        // A book number must be between 1 and the int maximum, since books are numbered from 1.
        // For example, "0" or "-3" rejects the line.
        const std::optional<qint64> n = count(words[0]);
        if (!n || *n < 1 || *n > std::numeric_limits<int>::max())
            return std::nullopt;
        event.book = int(*n);
        event.table = words[1];
        event.text = words[2];
        break;
    }
    case ProgressEvent::Kind::Note:
        event.text = words[0];
        break;
    case ProgressEvent::Kind::Finished: {
        const std::optional<qint64> rows = count(words[0]);
        const std::optional<qint64> books = count(words[1]);
        const std::optional<qint64> chapters = count(words[2]);
        // Books and chapters must fit an int, while rows are only required to be non-negative.
        if (!rows || !books || !chapters || *books > std::numeric_limits<int>::max()
            || *chapters > std::numeric_limits<int>::max())
            return std::nullopt;
        event.totals = {qsizetype(*rows), int(*books), int(*chapters)};
        break;
    }
    case ProgressEvent::Kind::Failed:
        event.text = words[0];
        event.outcome = words[1];
        break;
    case ProgressEvent::Kind::Cancelled:
        event.outcome = words[0];
        break;
    }
    return event;
}

} // namespace import
