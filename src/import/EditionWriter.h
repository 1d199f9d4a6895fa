// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace import {

// Writes edition tables into a scripture file, all in one transaction: committed together or
// not at all. Until commit() nothing is visible; destroying the writer before then puts the
// file back byte for byte (or removes it again when this run made it) and records whether that
// worked, for failureOutcome().
//
// The writer has connection settings of its own, not the reading windows': commits are durable
// (synchronous FULL with a rollback journal, NORMAL in WAL mode) and the file keeps its journal
// mode.
class EditionWriter {
public:
    explicit EditionWriter(const QString& databasePath);
    ~EditionWriter();
    EditionWriter(const EditionWriter&) = delete;
    EditionWriter& operator=(const EditionWriter&) = delete;

    // Takes the file for writing; a running reader holding its lock is reported as such, a
    // damaged file is refused.
    void begin();
    // Replaces the table as a whole: dropped and made anew with the four columns, then filled one
    // book at a time by writeBook, in the order its rows are to stand.
    void startTable(const QString& table);
    // Appends a book's rows under the name `book` to the table last started.
    void writeBook(const QString& book, const std::vector<SourceVerse>& verses, const BookProgress& onBook);
    // Commits, and gives back the free pages when they are a large share of the file.
    void commit();
    // After commit(): what the user should hear besides success (free space that could not be
    // given back, a WAL that could not be copied into the file), one line each.
    const QStringList& notes() const { return notes_; }

    sqlite3* handle() const { return db_; }

private:
    // What "as it was" is checked against: the file's length and its 100-byte header, which
    // holds the change counter that every commit in rollback-journal mode moves on.
    struct FileState {
        qint64 size = -1;
        QByteArray header;
        bool operator==(const FileState&) const = default;
    };

    void refuseForeignWal();
    void open();
    void closeConnection();
    void finishTable();
    void exec(const char* sql);
    qint64 number(const char* sql);
    [[noreturn]] void failWithEngineMessage();
    [[noreturn]] void failDamaged(const QString& finding);
    void refuseDamagedFile();
    void refuseNonTable(const QString& table);
    void compactAfterCommit(qint64 freeBytes);
    void checkpointAfterCommit();
    // Rolls back and checks the file against `expected`; the text says what is left when it
    // could not be put back, empty when it was.
    QString undo(const FileState& expected);
    FileState fileState() const;
    QString journalPath() const;
    QString walPath() const;
    // What this run leaves beside the file that was not there before: a journal that would be
    // played back, a -wal or -shm it made.
    QStringList leftBeside() const;

    // The name the user gave, for messages.
    QString path_;
    // The file SQLite writes, and whose journal and WAL sit beside it: the name resolved the
    // way SQLite resolves it (on POSIX, symbolic links followed).
    QString filePath_;
    // filePath_ as SQLite takes file names on every system: UTF-8 (on Windows, not the ANSI code
    // page that QFile::encodeName gives).
    QByteArray encodedPath_;
    bool existed_ = false;
    bool walExisted_ = false;
    bool shmExisted_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr; // the table being written's insert
    bool wal_ = false;
    int autoVacuum_ = 0;
    std::optional<FileState> before_;
    bool committed_ = false;
    QStringList notes_;
};

// The last line of a failed run's message: "Nothing was changed." when the file is as it was,
// otherwise what was left behind and what puts it back.
QString failureOutcome();

// Whether a failure's message is the one for a file another program (a running Pustakora) holds
// open: the import window answers it with its own advice.
bool isInUseMessage(const QString& message);

} // namespace import
