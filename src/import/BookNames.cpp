// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/BookNames.h"

#include "import/Canon.h"
#include "import/ImportError.h"
#include "import/SwordLocales.h"
#include "import/Utf8File.h"
#include "store/EditionCatalogue.h"

#include <QFileInfo>

#include <map>
#include <optional>

namespace import {

namespace {

// Reads a --book-names file as one name per line. It splits on '\n', drops the empty piece that a
// final newline leaves and strips a carriage return from each line, so Windows line ends give the
// same names. For example, "Genesis\r\n…Revelation\r\n" splits into 67 pieces; removing the empty
// last one leaves 66.
QStringList namesFromFile(const QString& path)
{
    QStringList lines = readUtf8File(path, QStringLiteral("the book names file")).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // The count is checked before any line is looked at for blanks. An error therefore names
    // either the wrong count, or the first blank line by its 1-based number together with the
    // English name of the book that line stands for.
    if (lines.size() != canonBookCount)
        fail(QStringLiteral("book names file %1 has %2 lines; it needs 66, one name a line, Genesis to Revelation")
                 .arg(path)
                 .arg(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed().isEmpty())
            fail(QStringLiteral("%1:%2: empty book name (%3)")
                     .arg(path)
                     .arg(i + 1)
                     .arg(QLatin1String(canonBooks[i].englishName)));
    // Names are returned untrimmed; trimming is only used to test for emptiness.
    return lines;
}

// A source's language tag ("en-US", "zh-Hans") as a SWORD locale name.
QString localeName(QString language)
{
    // For example, "zh-Hans" becomes "zh_Hans". Nothing else in the tag changes, so its case must
    // already match SWORD's locale names.
    language.replace(QLatin1Char('-'), QLatin1Char('_'));
    return language;
}

// The language of the table's edition, or empty for a table that is no edition.
QString editionLanguage(const QString& table)
{
    const store::Edition* edition = store::editionByTable(table);
    // A table the catalogue does not know gives an empty language, which the callers read as "no
    // table language".
    return edition ? edition->language.toString() : QString();
}

// Tries SWORD names in the table's language, then the source's language when it differs, then
// English. Each language that was wanted but had no names is gathered into one note line.
BookNames swordDefaultNames(const TableRequest& request, const ScriptureText& text,
                            const std::function<void(const QString&)>& note)
{
    const QString tableLanguage = editionLanguage(request.table);
    if (!tableLanguage.isEmpty())
        if (std::optional<QStringList> names = swordBookNames(tableLanguage))
            return {std::move(*names), tableLanguage, false, {}, {}};

    // When the source's language equals the table's, it is not tried a second time: the note names
    // only the table's language and English follows.
    const QString sourceLanguage = localeName(text.language);
    QString missing;
    if (!tableLanguage.isEmpty())
        missing = QStringLiteral("the table's language (%1)").arg(tableLanguage);
    if (!sourceLanguage.isEmpty() && sourceLanguage != tableLanguage) {
        if (std::optional<QStringList> names = swordBookNames(sourceLanguage)) {
            if (!missing.isEmpty())
                note(QStringLiteral("%1: SWORD has no book names in %2; the source's language (%3) names the books (see "
                                    "--book-names)")
                         .arg(request.table, missing, sourceLanguage));
            return {std::move(*names), sourceLanguage, false, {}, {}};
        }
        // The wanted languages pile up in one phrase, e.g. "the table's language (de) nor in the
        // language "xx" of source.osis".
        missing += (missing.isEmpty() ? QString() : QStringLiteral(" nor in "))
                   + QStringLiteral("the language \"%1\" of %2").arg(text.language, request.source);
    }
    if (!missing.isEmpty())
        note(QStringLiteral("%1: SWORD has no book names in %2; English names are used (see --book-names)")
                 .arg(request.table, missing));
    // English comes with an empty locale, so bookNameFor leaves books outside the 66 with their
    // own English names.
    return {*swordBookNames(QStringLiteral("en")), QString(), false, {}, {}};
}

// The source's own names of its books among the 66, when they are in the table's language or the
// table is no edition.
std::map<int, QString> fittingOwnNames(const TableRequest& request, const ScriptureText& text)
{
    std::map<int, QString> own;
    const QString tableLanguage = editionLanguage(request.table);
    // Own names are refused when the table has a language that differs from the source's. For
    // example, table "de" against source "en-US" compares "de" with "en_US".
    if (!tableLanguage.isEmpty() && tableLanguage != localeName(text.language))
        return own;
    // Indices outside 0 to canonBookCount-1 and blank names are skipped; the names that are kept
    // are stored trimmed.
    for (const auto& [index, name] : text.ownBookNames)
        if (index >= 0 && index < canonBookCount && !name.trimmed().isEmpty())
            own[index] = name.trimmed();
    return own;
}

BookNames defaultNames(const TableRequest& request, const ScriptureText& text,
                       const std::function<void(const QString&)>& note)
{
    const std::map<int, QString> own = fittingOwnNames(request, text);
    QStringList keptBack;
    const std::function<void(const QString&)> keepBack = [&](const QString& line) { keptBack << line; };
    // When the source has fitting names, SWORD's notes go to keptBack instead of being said. They
    // matter only if a written book lacks an own name, which is known only after the source is
    // read.
    BookNames names = swordDefaultNames(request, text, own.empty() ? note : keepBack);
    for (const auto& [index, name] : own) {
        // Own names replace SWORD's one by one, and ownNamed records which indices they cover.
        names.canon[index] = name;
        names.ownNamed.insert(index);
    }
    names.sourceNames = !own.empty();
    // A source whose names come from a file of their own (a bundle's metadata) says whether they
    // were taken.
    if (!text.ownBookNamesFrom.isEmpty() && !text.ownBookNames.empty()) {
        // A bundle's names file yields exactly one line: either it was taken, or it was set aside
        // for its language.
        if (names.sourceNames)
            note(namesTakenNote(request.table, text.ownBookNamesFrom));
        else
            note(QStringLiteral("%1: the book names in %2 are in %3, not in the table's language (%4); they are not "
                                "used (see --book-names)")
                     .arg(request.table, text.ownBookNamesFrom, text.language, editionLanguage(request.table)));
    }
    // This stays empty when the source had no fitting names, since the notes then went straight to
    // note.
    names.notesUnlessOwnNamed = keptBack;
    return names;
}

} // namespace

QString namesTakenNote(const QString& table, const QString& from)
{
    return QStringLiteral("%1: the books are named as in %2").arg(table, from);
}

QString bookNameFor(const BookNames& names, const SourceBook& book)
{
    if (book.canonIndex >= 0)
        return names.canon[book.canonIndex];
    // With an empty locale (after a names file or the English default) the English name is kept as
    // it is; otherwise SWORD translates it into the chosen locale.
    return names.locale.isEmpty() ? book.englishName : swordBookName(names.locale, book.englishName);
}

void sayNotesOnMissingNames(const BookNames& names, const std::vector<int>& booksWritten,
                            const std::function<void(const QString&)>& note)
{
    // Says the kept notes at most once, on the first written book among the 66 without an own
    // name. Negative indices, books outside the 66, never cause them.
    for (const int book : booksWritten)
        if (book >= 0 && !names.ownNamed.count(book)) {
            for (const QString& line : names.notesUnlessOwnNamed)
                note(line);
            return;
        }
}

BookNames chooseBookNames(const TableRequest& request, const ScriptureText& text,
                          const std::function<void(const QString&)>& note)
{
    BookNames names;
    const QString& choice = request.bookNames;
    // A choice counts as a file when one exists under that name or it looks like a path. So "de"
    // is a locale, but "names.txt" is read as a file even when it is missing.
    if (!choice.isEmpty()
        && (QFileInfo(choice).isFile() || choice.contains(QLatin1Char('/')) || choice.contains(QLatin1Char('.')))) {
        // The locale stays empty here, so books outside the 66 keep their English names.
        names.canon = namesFromFile(choice);
    } else if (!choice.isEmpty()) {
        const std::optional<QStringList> fromLocale = swordBookNames(choice);
        if (!fromLocale) {
            // Name what there is rather than a folder: SWORD's folders differ by system and install.
            const QStringList locales = swordLocaleNames();
            // The error lists the locales SWORD found, so the user can pick one of them.
            fail(QStringLiteral("SWORD has no locale named %1 and there is no file of that name; %2")
                     .arg(choice, locales.isEmpty() ? QStringLiteral("SWORD found no locales (its locales.d folder)")
                                                    : QStringLiteral("SWORD's locales: ") + locales.join(u", ")));
        }
        names = {*fromLocale, choice, false, {}, {}};
    } else {
        names = defaultNames(request, text, note);
    }
    // Overrides apply last, over any source of names, and are numbered from 1: book 1 writes
    // canon[0].
    for (const auto& [number, name] : request.bookOverrides)
        names.canon[number - 1] = name;
    return names;
}

} // namespace import
