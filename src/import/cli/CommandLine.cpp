// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/cli/CommandLine.h"

#include "import/Canon.h"
#include "import/ImportError.h"
#include "import/Utf8File.h"
#include "import/sources/SwordFolders.h"
#include "store/EditionCatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace import {

namespace {

// A name that may stand in SQL text as a table name: letters, digits and underscores.
bool isPlainTableName(const QString& name)
{
    // One letter or underscore, then up to 63 more letters, digits or underscores, so at most 64
    // characters; SQLite keeps names starting with sqlite_ for itself, in any case. "Gen_2"
    // passes, "2Gen" and "SQLITE_x" do not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return plain.match(name).hasMatch() && !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// The edition tables, in the catalogue's order, for messages and the help.
QStringList editionTables()
{
    QStringList names;
    for (const store::Edition& edition : store::editionCatalogue)
        names << edition.table.toString();
    return names;
}

// Reads options and the two names TABLE SOURCE from a list of words, or with `tableOptional` also
// SOURCE alone. `where` prefixes messages.
TableRequest parseRequest(const QStringList& words, const QString& where, bool tableOptional = false)
{
    TableRequest request;
    request.where = where;
    QStringList positional;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        // After "--" every word is a name, even one that begins with "--".
        if (optionsEnded) {
            positional << word;
            continue;
        }
        // value takes the next word and moves i past it, even one that starts with "--":
        // "--book-names --x" takes "--x" as the locale or file.
        auto value = [&](const char* option) -> QString {
            if (i + 1 >= words.size())
                fail(QStringLiteral("%1%2 needs a value").arg(where, QLatin1String(option)));
            return words[++i];
        };
        if (word == QLatin1String("--book-names")) {
            request.bookNames = value("--book-names");
        } else if (word == QLatin1String("--book")) {
            // The number is checked before the name is taken; a second --book with the same number
            // replaces the first name.
            const QString number = value("--book");
            bool ok = false;
            const int n = number.toInt(&ok);
            if (!ok || n < 1 || n > canonBookCount)
                fail(QStringLiteral("%1--book needs a book number from 1 to 66, not \"%2\"").arg(where, number));
            request.bookOverrides[n] = value("--book N");
        } else if (word == QLatin1String("--any-table")) {
            request.anyTable = true;
        } else if (word == QLatin1String("--all-books")) {
            request.allBooks = true;
        } else if (word == QLatin1String("--")) {
            optionsEnded = true;
        } else if (word.startsWith(QLatin1String("--"))) {
            fail(QStringLiteral("%1unknown option %2").arg(where, word));
        } else {
            positional << word;
        }
    }
    // With tableOptional, one name is SOURCE alone: "--inspect bible.osis" gives an empty table
    // and source "bible.osis".
    if (tableOptional && positional.size() == 1)
        positional.prepend(QString());
    if (tableOptional && positional.size() != 2)
        fail(QStringLiteral("%1--inspect expects [TABLE] SOURCE, got %2 name(s)").arg(where).arg(positional.size()));
    if (positional.size() != 2)
        fail(QStringLiteral("%1expected TABLE SOURCE, got %2 name(s)").arg(where).arg(positional.size()));
    request.table = positional[0];
    request.source = positional[1];
    return request;
}

// A table name is spliced into SQL, so it must be a plain name; and only the 26 edition tables
// are read by the program unless the user says otherwise.
void checkTableName(const TableRequest& request, const QString& where)
{
    // --any-table lifts only the catalogue check; every table still has to be a plain name, since
    // the name is spliced into SQL text.
    if (!isPlainTableName(request.table))
        fail(QStringLiteral("%1\"%2\" cannot be a table name: use letters, digits and underscores")
                 .arg(where, request.table));
    if (!request.anyTable && !store::editionByTable(request.table))
        fail(QStringLiteral("%1%2 is not one of the 26 edition tables (%3); --any-table allows other names")
                 .arg(where, request.table, editionTables().join(QStringLiteral(", "))));
}

// Words separated by white space; "double quotes" keep spaces, and inside them \" \\ and \uXXXX
// stand for a quote, a backslash and a character (so the file can name a text exactly as it is
// stored, whatever an editor does to combining marks).
QStringList splitWords(QStringView line, const QString& where)
{
    QStringList words;
    qsizetype i = 0;
    while (true) {
        // isSpace counts any Unicode white space, including a carriage return left at a line's
        // end.
        while (i < line.size() && line[i].isSpace())
            ++i;
        // # starts a comment only where a word would start; inside an unquoted word, as in a#b, it
        // is an ordinary character.
        if (i >= line.size() || line[i] == QLatin1Char('#'))
            break;
        QString word;
        // An unquoted word runs to the next white space, quotes and backslashes included: a"b
        // stays a"b.
        if (line[i] != QLatin1Char('"')) {
            while (i < line.size() && !line[i].isSpace())
                word += line[i++];
            words << word;
            continue;
        }
        ++i;
        bool closed = false;
        while (i < line.size()) {
            const QChar c = line[i++];
            if (c == QLatin1Char('"')) {
                closed = true;
                break;
            }
            if (c != QLatin1Char('\\')) {
                word += c;
                continue;
            }
            // A backslash as the last character leaves the quote unclosed, and it is reported as
            // such below.
            if (i >= line.size())
                break;
            const QChar e = line[i++];
            if (e == QLatin1Char('u') && i + 4 <= line.size()) {
                bool ok = false;
                const ushort code = line.mid(i, 4).toUShort(&ok, 16);
                if (!ok)
                    fail(QStringLiteral("%1: \\u needs four hex digits").arg(where));
                word += QChar(code);
                i += 4;
            } else if (e == QLatin1Char('"') || e == QLatin1Char('\\')) {
                word += e;
            } else {
                fail(QStringLiteral("%1: unknown escape \\%2 (use \\\", \\\\ or \\uXXXX)").arg(where, e));
            }
        }
        if (!closed)
            fail(QStringLiteral("%1: a quote is never closed").arg(where));
        words << word;
    }
    return words;
}

QString wrappedTableList()
{
    QString out;
    // Column 2 counts the two spaces before %1 in the help. An item goes on the line when it and
    // its leading space still fit within 92 columns, and the first item of a line is never moved
    // down, so an overlong name stands alone.
    int column = 2;
    const QStringList names = editionTables();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString item = names[i] + (i + 1 < names.size() ? QStringLiteral(",") : QString());
        if (column > 2 && column + 1 + item.size() > 92) {
            out += QStringLiteral("\n  ");
            column = 2;
        } else if (column > 2) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += item;
        column += int(item.size());
    }
    return out;
}

// Takes --progress-lines out of the options, which belongs to the run rather than to a table.
// An option's value and the names after "--" are left alone, whatever they are called.
bool takeProgressLinesOption(QStringList& arguments)
{
    // The same option values that parseRequest and parseCommandLine take are stepped over, so a
    // value or name spelled --progress-lines is left where it is: one word after --book-names, two
    // after --book (N NAME) and two after --map (MAPFILE DATABASE).
    bool found = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word == QLatin1String("--"))
            break;
        if (word == QLatin1String("--book-names")) {
            ++i;
        } else if (word == QLatin1String("--book") || word == QLatin1String("--map")) {
            i += 2;
        } else if (word == QLatin1String("--progress-lines")) {
            // Stepping i back after the removal makes the loop's ++i land on the word that moved
            // into its place.
            arguments.removeAt(i--);
            found = true;
        }
    }
    return found;
}

} // namespace

Invocation parseCommandLine(const QStringList& givenArguments)
{
    Invocation invocation;
    QStringList arguments = givenArguments;
    invocation.progressLines = takeProgressLinesOption(arguments);
    // Only --progress-lines was given, or nothing at all.
    if (arguments.isEmpty())
        fail(QStringLiteral("no DATABASE, TABLE and SOURCE given"));
    // The options are the words before "--"; with no "--", indexOf gives -1 and mid takes every
    // word.
    const QStringList options = arguments.mid(0, arguments.indexOf(QLatin1String("--")));
    // Help comes first, whatever else the options hold.
    if (options.contains(QLatin1String("--help")) || options.contains(QLatin1String("-h"))) {
        invocation.mode = Invocation::Mode::Help;
        return invocation;
    }
    if (invocation.progressLines
        && (arguments.first() == QLatin1String("--list") || options.contains(QLatin1String("--inspect"))))
        fail(QStringLiteral("--progress-lines goes with an import, not with --list or --inspect"));
    // --list has to be the first word and the only one.
    if (arguments.first() == QLatin1String("--list")) {
        if (arguments.size() != 1)
            fail(QStringLiteral("--list takes nothing else"));
        invocation.mode = Invocation::Mode::List;
        return invocation;
    }
    if (options.contains(QLatin1String("--inspect"))) {
        // [options] --inspect [options] [TABLE] SOURCE: no DATABASE, nothing written.
        QStringList words = arguments;
        // Only the first --inspect is removed; a second one reaches parseRequest and is refused
        // there as an unknown option.
        words.removeAt(words.indexOf(QLatin1String("--inspect")));
        invocation.mode = Invocation::Mode::Inspect;
        invocation.requests.push_back(parseRequest(words, QString(), true));
        // The table is checked only when one was given; with SOURCE alone, nothing is checked.
        if (!invocation.requests.back().table.isEmpty())
            checkTableName(invocation.requests.back(), QString());
        return invocation;
    }
    // --map has to be the first word, with exactly MAPFILE and DATABASE after it; the tables come
    // from the map file.
    if (arguments.first() == QLatin1String("--map")) {
        if (arguments.size() != 3)
            fail(QStringLiteral("expected --map MAPFILE DATABASE"));
        invocation.mode = Invocation::Mode::Map;
        invocation.mapFile = arguments[1];
        invocation.database = arguments[2];
        return invocation;
    }
    // [options] DATABASE TABLE SOURCE: the database is the first of the three names.
    QStringList words = arguments;
    // Finds the first name by stepping over option values as parseRequest does. --any-table and
    // --all-books take no value, and an unknown option is only skipped here and refused later by
    // parseRequest. Traced: "--book 1 Kejadian db t src" jumps from 0 to 3 and takes "db"; a "--"
    // with nothing after it leaves -1.
    qsizetype firstName = -1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i] == QLatin1String("--book-names"))
            ++i;
        else if (words[i] == QLatin1String("--book"))
            i += 2;
        else if (words[i] == QLatin1String("--")) {
            // The names follow; the "--" stays for parseRequest, which then takes no more options.
            if (i + 1 < words.size())
                firstName = i + 1;
            break;
        } else if (!words[i].startsWith(QLatin1String("--"))) {
            firstName = i;
            break;
        }
    }
    if (firstName < 0)
        fail(QStringLiteral("expected DATABASE TABLE SOURCE"));
    invocation.mode = Invocation::Mode::Import;
    // Taking the database out leaves parseRequest the options and exactly TABLE SOURCE; a "--"
    // before the database stays in words, and parseRequest then reads the rest as names.
    invocation.database = words.takeAt(firstName);
    invocation.requests.push_back(parseRequest(words, QString()));
    // A wrong table name is a wrong command line, refused before any source is read.
    checkTableName(invocation.requests.back(), QString());
    return invocation;
}

std::vector<TableRequest> readMapFile(const QString& path)
{
    const QString text = readUtf8File(path, QStringLiteral("mapping file"));

    // Relative paths in the file are relative to the file's own folder.
    const QDir base = QFileInfo(path).absoluteDir();
    // A relative name counts as a path from the map file's folder only when a file exists there;
    // otherwise it is kept as written, so a SWORD module name or a locale such as "de" stays as it
    // is.
    auto resolve = [&](const QString& name) {
        return QFileInfo(name).isRelative() && QFileInfo::exists(base.filePath(name)) ? base.filePath(name) : name;
    };

    std::vector<TableRequest> requests;
    // Split on line feeds only; a carriage return left at the end of a line is white space to
    // splitWords. Lines are numbered from 1 for messages.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString where = QStringLiteral("%1:%2").arg(path).arg(n + 1);
        const QStringList words = splitWords(lines[n], where);
        if (words.isEmpty())
            continue;
        // Messages get "PATH:LINE: " as their prefix, while request.where keeps only "PATH:LINE",
        // whose last colon-separated field is the line number given in the duplicate-table
        // message.
        TableRequest request = parseRequest(words, where + QStringLiteral(": "));
        request.where = where;
        checkTableName(request, where + QStringLiteral(": "));
        request.source = resolve(request.source);
        if (!request.bookNames.isEmpty())
            request.bookNames = resolve(request.bookNames);
        for (const TableRequest& earlier : requests)
            if (earlier.table == request.table)
                fail(QStringLiteral("%1: table %2 is already filled by line %3")
                         .arg(where, request.table, earlier.where.section(QLatin1Char(':'), -1)));
        requests.push_back(std::move(request));
    }
    // A file that is empty, or holds only comments and blank lines, fails.
    if (requests.empty())
        fail(QStringLiteral("mapping file %1 names no table").arg(path));
    return requests;
}

QString helpText()
{
    return QStringLiteral(R"(Usage:
  pustakora-import [OPTIONS] DATABASE TABLE SOURCE
  pustakora-import --map MAPFILE DATABASE
  pustakora-import [OPTIONS] --inspect [TABLE] SOURCE
  pustakora-import --list
  pustakora-import --help

Fills an edition table of a Pustakora scripture file (SQLite) with a whole Bible: one row per
verse with the columns Book, Chapter, Versecount and verse, in canonical order. The table is
replaced as a whole in one transaction; other tables are not touched. A DATABASE that does not
exist yet is created. On any failure, or Ctrl+C, the file is left exactly as it was.

SOURCE is one of:
  an installed SWORD module     by its name, e.g. engWEB2015eb (see --list); a module made
                                from OSIS is read by the same rules as an OSIS file, others
                                are rendered to plain text by SWORD; notes, headings, cross
                                references, Strong's numbers and morphology are left out
  an OSIS XML file              e.g. my-bible.osis.xml
  a Zefania XML file            e.g. SF_2009-01-20_ENG_KJV.xml
  a USFM file                   one book, named by its \id line, e.g. 44-JHN.usfm; UTF-8
                                text, or UTF-16 with its byte order mark
  a folder of USFM files        *.usfm or *.sfm, one book per file
  a USX file or folder          USX 3 or 2, one book per file (*.usx), e.g. release/USX_1
  an e-Sword module             e.g. indo.bblx (not the encrypted ones)
  a MySword module              e.g. indo.bbl.mybible
  a MyBible module              e.g. TB.SQLite3 (not the encrypted ones)
  a SWORD module folder         one holding mods.d/ and modules/, as ~/.sword does: FOLDER
                                when it holds one Bible module, else FOLDER/MODULE. Read
                                alone, not with the installed modules; a conf naming a
                                place outside the folder, or a link leading out of it, is
                                refused
  a zip                         known by what it holds: a DBL text bundle (metadata.xml
                                and release/USX_1/, whose language and book names it
                                takes), USFM or USX books (e.g. eBible.org's
                                engwebp_usfm.zip), a SWORD module zip (mods.d/ and
                                modules/; of several Bible modules name one as
                                ZIP/MODULE), or one OSIS or Zefania file. Unpacked into a
                                private temporary folder, removed afterwards; a zip with
                                an entry outside it, a link, encryption or a zip bomb is
                                refused

A verse 0 (a psalm's title) is left out, and a note says how many were.

TABLE is one of the 26 edition tables:
  %1

Options:
  --book-names LOCALE|FILE  Book names: a SWORD locale (de, ru, he, zh_Hant, ...), or a plain
                            UTF-8 file of 66 lines, one name a line, Genesis to Revelation.
                            Default: the locale of the table's language, else that of the
                            source's language, else English.
  --book N NAME             Name book N (1 = Genesis ... 66 = Revelation) NAME, whatever the
                            book names above say.
  --all-books               Also write books outside the 66 (deuterocanonical books that some
                            modules hold), in the source's order; left out by default. A
                            book this program does not know (a Zefania number past 66 under
                            a name it cannot match) is refused without it, and written under
                            the file's name with it.
  --any-table               Allow a TABLE name other than the 26 edition tables.
  --map MAPFILE             Fill many tables in one run (one transaction): each line of
                            MAPFILE holds the options and TABLE SOURCE of one table;
                            "quoted words" may hold spaces and \uXXXX escapes; # starts a
                            comment; relative paths are relative to MAPFILE's folder.
  --list                    List the installed SWORD Bible modules with their language and
                            description.
  --inspect [TABLE] SOURCE  Say what SOURCE is without writing anything: its format, language,
                            books, chapters and verses, its first verse, the book names an
                            import into TABLE (or with the options given) would use, and any
                            warning.
  --progress-lines          For a program that runs this one (the import window): one line
                            per event on standard output, its words separated by tabs:
                            "reading SOURCE BOOK" as reading SOURCE reaches BOOK, "book N
                            TABLE NAME" as the run's N-th book is written (from 1),
                            "note TEXT", then "finished ROWS BOOKS CHAPTERS", or "failed
                            MESSAGE OUTCOME", or "cancelled OUTCOME"; a backslash, tab or
                            line end inside a word is written \\, \t, \r or \n. A line
                            "cancel" on standard input, or its end, stops the import as
                            Ctrl+C does.
  --                        Ends the options: the words after it are names, even one that
                            begins with --.

Exit status: 0 on success, 1 on any error, 2 for a wrong command line, 130 when interrupted.
)")
               .arg(wrappedTableList())
           + moreModulesHelp();
}

} // namespace import
