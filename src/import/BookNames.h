// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"
#include "import/TableRequest.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

namespace import {

struct BookNames {
    QStringList canon;        // the 66 names, Genesis to Revelation
    QString locale;           // the SWORD locale other books are named in; empty: their English names
    bool sourceNames = false; // some of the 66 have the source's own names
    // Lines that matter only when a book the source has lacks a name of its own (where the source
    // names every book it has, what SWORD lacks is not worth a line); the books are known only
    // once the source is read, so sayNotesOnMissingNames says them then.
    QStringList notesUnlessOwnNamed;
    std::set<int> ownNamed; // canon indices with the source's own names
};

// The name a book's rows get: its place among the 66, or for another book its English name in the
// locale (as it is when there is none).
QString bookNameFor(const BookNames& names, const SourceBook& book);

// The note that says a source's names were taken from where they were found.
QString namesTakenNote(const QString& table, const QString& from);

// The names a table's rows get: --book-names if given; else the source's own names for its books
// when they are in the table's language (or the table is no edition), as the translation's readers
// know them; else those of the table's own language, as its window's users type them; else the
// source's language; else English. `note` hears one line saying which names were used whenever
// they are not the table's own language (or keeps it in notesUnlessOwnNamed). Only the source's
// language and own names are read from `text`, not its books.
BookNames chooseBookNames(const TableRequest& request, const ScriptureText& text,
                          const std::function<void(const QString&)>& note);

// Says the notes kept back by chooseBookNames when one of the books written (canon indices) has
// no name of the source's own.
void sayNotesOnMissingNames(const BookNames& names, const std::vector<int>& booksWritten,
                            const std::function<void(const QString&)>& note);

} // namespace import
