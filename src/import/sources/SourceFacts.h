// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/TableRequest.h"
#include "import/sources/SourceReader.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace import {

// What a source is, found by reading it as an import would, without writing anything: for
// pustakora-import --inspect and for an import window to show before anything is chosen.
struct SourceFacts {
    struct Book {
        QString osisId;
        QString name; // as its rows would be named
        int chapters = 0;
        int verses = 0;
    };

    QString source;
    QString format;          // "USX (a folder of books)", "MyBible module", "SWORD module"
    QString language;        // as the source declares it, or empty
    QString namesFrom;       // where the book names come from: a file, "SWORD locale hi", "English"
    std::vector<Book> books; // those an import would write, in the order it writes them
    int chapters = 0;
    int verses = 0;
    int booksLeftOut = 0;   // books outside the 66, left out without --all-books
    QString firstReference; // "Genesis 1:1", or empty when there is no verse
    QString firstText;
    QStringList warnings;
};

// Reads request.source with `reader` and gathers its facts; the book names are chosen as for
// request.table (which may be empty: the source's own language's names then) with its options.
// Throws ImportError as an import of the source would.
SourceFacts inspectSource(SourceReader& reader, const TableRequest& request);

} // namespace import
