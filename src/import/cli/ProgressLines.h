// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/run/ImportRun.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace import {

// What pustakora-import --progress-lines tells the program that runs it, one line per event on
// standard output. A line is words separated by tabs, the first saying what happened:
//   reading    SOURCE BOOK         reading SOURCE reached BOOK (named as the source names it)
//   book       N TABLE NAME        began writing the run's N-th book (from 1) into TABLE
//   note       TEXT                a line the user should hear besides success
//   finished   ROWS BOOKS CHAPTERS the run is committed
//   failed     MESSAGE OUTCOME     the error, then what became of the file
//   cancelled  OUTCOME             stopped by a cancel, then what became of the file
// Inside a word a backslash, tab, carriage return and line feed are written \\ \t \r \n, so
// a name or a message from a source cannot break a line or shift a word. A reader passes over
// lines of a kind it does not know: later versions may add kinds.
struct ProgressEvent {
    enum class Kind { Reading, Book, Note, Finished, Failed, Cancelled };
    Kind kind = Kind::Note;
    int book = 0;        // Book
    QString table;       // Book
    QString source;      // Reading
    QString text;        // Reading: the book as the source names it; Book: the book's name as its rows
                         // hold it; Note: the note; Failed: the message
    QString outcome;     // Failed, Cancelled
    ImportTotals totals; // Finished

    static ProgressEvent bookRead(const QString& fromSource, const QString& book);
    static ProgressEvent bookBegun(int number, const QString& intoTable, const QString& name);
    static ProgressEvent note(const QString& line);
    static ProgressEvent finished(const ImportTotals& counts);
    static ProgressEvent failed(const QString& message, const QString& fileOutcome);
    static ProgressEvent cancelled(const QString& fileOutcome);
};

// The event as one line, its line feed included.
QString progressLine(const ProgressEvent& event);
// The event a line (without its line feed) holds, or nothing for a line of another kind or shape.
std::optional<ProgressEvent> parseProgressLine(QStringView line);

} // namespace import
