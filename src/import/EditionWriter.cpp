// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/EditionWriter.h"

#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "import/SqliteFiles.h"
#include "store/Connection.h"
#include "store/EditionSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <sqlite3.h>

#include <memory>

namespace import {

namespace {

// The tail of the message for a file held open, which isInUseMessage() recognises.
QString inUseTail()
{
    return QStringLiteral(" is in use by a running program (Pustakora keeps its scripture file locked while it is open); "
                          "close it and try again");
}

QString inUseMessage(const QString& path)
{
    return path + inUseTail();
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// What the last failed run left behind, for the closing line of its message; empty when the
// file is as it was.
QString& leftBehind()
{
    static QString text;
    return text;
}

// Free pages are given back once they are more than this share of the file.
constexpr qint64 freeShareDivisor = 4;

enum AutoVacuum { AutoVacuumNone = 0, AutoVacuumFull = 1, AutoVacuumIncremental = 2 };

// The file SQLite opens for a name, asked of SQLite's own file layer: on POSIX it follows
// symbolic links, also one to a file that does not exist yet, and puts the journal and the WAL
// beside the file it found, not beside the link.
QString sqliteFullPath(const QByteArray& utf8Name)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs)
        return QString::fromUtf8(utf8Name);
    QByteArray full(vfs->mxPathname + 1, '\0');
    const int rc = vfs->xFullPathname(vfs, utf8Name.constData(), vfs->mxPathname + 1, full.data());
    // SQLITE_OK_SYMLINK is a success too; on a failure the open reports what is wrong.
    if ((rc & 0xff) != SQLITE_OK)
        return QString::fromUtf8(utf8Name);
    return QString::fromUtf8(full.constData());
}

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// The names of a database's tables, or nothing when they cannot be read.
std::optional<QSet<QString>> tableNames(sqlite3* db)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &raw, nullptr) != SQLITE_OK)
        return std::nullopt;
    const Statement statement(raw);
    QSet<QString> names;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        names.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0))));
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return names;
}

// The tables of the file's own bytes, without any -wal: a read-only copy in memory, marked as a
// rollback-journal file so that nothing looks for a WAL.
std::optional<QSet<QString>> tablesOfFileAlone(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.size() < 100)
        return std::nullopt;
    bytes[18] = 1;
    bytes[19] = 1;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    const Connection db(raw);
    if (rc != SQLITE_OK || store::applyDefences(raw) != SQLITE_OK
        || sqlite3_deserialize(raw, "main", reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), bytes.size(),
                               SQLITE_DESERIALIZE_READONLY)
               != SQLITE_OK)
        return std::nullopt;
    return tableNames(raw);
}

} // namespace

bool isInUseMessage(const QString& message)
{
    return message.endsWith(inUseTail());
}

QString failureOutcome()
{
    return leftBehind().isEmpty() ? QStringLiteral("Nothing was changed.") : leftBehind();
}

EditionWriter::EditionWriter(const QString& databasePath) : path_(databasePath)
{
    // SQLite drops the separator and makes a file of that name.
    if (databasePath.endsWith(QLatin1Char('/')) || databasePath.endsWith(QDir::separator()))
        fail(QStringLiteral("%1 ends in a separator, so it names a folder, not a scripture file").arg(databasePath));
    filePath_ = sqliteFullPath(databasePath.toUtf8());
    encodedPath_ = filePath_.toUtf8();
    existed_ = QFileInfo::exists(filePath_);
    walExisted_ = QFileInfo::exists(walPath());
    shmExisted_ = QFileInfo::exists(filePath_ + QStringLiteral("-shm"));
    if (QFileInfo(filePath_).isDir())
        fail(QStringLiteral("%1 is a folder, not a scripture file").arg(databasePath));
    try {
        if (existed_)
            refuseForeignWal();
        open();
    } catch (...) {
        // No destructor runs for a writer that was never made.
        undo({});
        throw;
    }
}

EditionWriter::~EditionWriter()
{
    if (!committed_)
        leftBehind() = undo(before_ ? *before_ : FileState{});
    closeConnection();
}

void EditionWriter::refuseForeignWal()
{
    // SQLite plays any -wal beside a file into it at the first read, whatever file made it: a file
    // copied over one that had a -wal gets that file's pages, and its own tables can be gone. So
    // a -wal with committed changes is first read without writing anything: played back it must
    // give a sound file that keeps every table the file has now. A -wal whose changes drop a
    // table of the file is refused too; a program of one's own can play it back knowingly.
    const WalContents wal = readWal(walPath());
    if (wal.committedFrames == 0)
        return;
    auto refuse = [&](const QString& why) {
        fail(QStringLiteral("%1: the %2 beside it does not belong to it (%3); opening the file would play it in, so "
                            "pustakora-import does not. If this file was copied over another one, that file's -wal "
                            "was left behind: move it away")
                 .arg(path_, walPath(), why));
    };
    const quint32 pageSize = databasePageSize(fileHeader(filePath_));
    // SQLite deletes a -wal beside an empty file; a -wal with commits never belongs to one.
    if (pageSize == 0)
        refuse(QStringLiteral("the file itself holds no pages"));
    if (wal.pageSize != pageSize)
        refuse(QStringLiteral("its pages are %1 bytes, the file's %2").arg(wal.pageSize).arg(pageSize));

    // The WAL index in this process's memory (no -shm), no checkpoint at the close, no writes:
    // the file and its -wal stay as they are.
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(encodedPath_.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const Connection db(raw);
    if (rc != SQLITE_OK || store::applyDefences(raw) != SQLITE_OK
        || sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) != SQLITE_OK
        || sqlite3_exec(raw, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA query_only=1", nullptr, nullptr, nullptr) != SQLITE_OK)
        refuse(QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    sqlite3_stmt* check = nullptr;
    QString finding;
    if (sqlite3_prepare_v2(raw, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK) {
        const Statement statement(check);
        if (sqlite3_step(check) == SQLITE_ROW)
            finding = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    }
    const int code = sqlite3_errcode(raw) & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        fail(inUseMessage(path_));
    if (finding != QLatin1String("ok"))
        refuse(QStringLiteral("played back, it gives a damaged file: %1")
                   .arg(finding.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(raw)) : finding.simplified()));
    const std::optional<QSet<QString>> after = tableNames(raw);
    const std::optional<QSet<QString>> before = tablesOfFileAlone(filePath_);
    if (!after)
        refuse(QString::fromUtf8(sqlite3_errmsg(raw)));
    if (before) {
        QStringList lost = (*before - *after).values();
        if (!lost.isEmpty()) {
            lost.sort();
            refuse(QStringLiteral("played back, it takes away the tables %1").arg(lost.join(QStringLiteral(", "))));
        }
    }
}

void EditionWriter::open()
{
    // A file in WAL mode (or one with a -wal beside it, which SQLite plays in whatever the
    // header says; an empty one counts as none) keeps its WAL index in this process's memory, not
    // in a -shm file: a -shm takes 32 KB, which a nearly full disk may not have, and one that
    // failed stays beside the file with an empty -wal. The exclusive lock this takes keeps
    // readers out until the import ends, as the rollback journal's EXCLUSIVE transaction does.
    const QByteArray header = fileHeader(filePath_);
    const bool walMode = (header.size() >= 20 && header[18] == 2 && header[19] == 2) || QFileInfo(walPath()).size() > 0;

    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(encodedPath_.constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        fail(QStringLiteral("%1: %2").arg(path_, text));
    }
    db_ = db;
    if (store::applyDefences(db_) != SQLITE_OK)
        failWithEngineMessage();
    if (walMode)
        exec("PRAGMA locking_mode=EXCLUSIVE");
    // A whole Bible's pages stay in memory until the commit writes them once.
    exec("PRAGMA cache_size=10000");
    // Debian's SQLite zeroes every freed page, which puts each page of a replaced table into the
    // journal too and so doubles the room a replacement needs on a nearly full disk; scripture is
    // public text, so freed pages are zeroed only where that costs no extra writing.
    exec("PRAGMA secure_delete=FAST");
}

void EditionWriter::closeConnection()
{
    finishTable();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void EditionWriter::exec(const char* sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        failWithEngineMessage();
}

qint64 EditionWriter::number(const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr) != SQLITE_OK)
        failWithEngineMessage();
    const Statement statement(raw);
    const int rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        failWithEngineMessage();
    return rc == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : 0;
}

void EditionWriter::failWithEngineMessage()
{
    const int code = sqlite3_errcode(db_) & 0xff;
    const QString text = QString::fromUtf8(sqlite3_errmsg(db_));
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        fail(inUseMessage(path_));
    if (code == SQLITE_CORRUPT)
        failDamaged(text);
    fail(QStringLiteral("%1: %2").arg(path_, text));
}

void EditionWriter::failDamaged(const QString& finding)
{
    fail(QStringLiteral("%1 is damaged (%2); pustakora-import writes only into a sound scripture file").arg(path_, finding));
}

void EditionWriter::begin()
{
    // The first read of the file: a journal that a killed run left is played back here, before
    // anything is measured.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &raw, nullptr) != SQLITE_OK)
        failWithEngineMessage();
    {
        const Statement statement(raw);
        if (sqlite3_step(raw) != SQLITE_ROW)
            failWithEngineMessage();
        wal_ = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)), "wal") == 0;
    }
    // A power cut after the commit must not take it back or harm the file. In WAL mode NORMAL
    // already keeps the file sound; a rollback journal needs FULL for that.
    exec(wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
    const bool empty = number("PRAGMA page_count") == 0;
    if (empty) {
        // Only a file without tables can take this: later replacements then give back their
        // free pages inside their own transaction.
        exec("PRAGMA auto_vacuum=INCREMENTAL");
    }

    // EXCLUSIVE, not IMMEDIATE: a reader's shared lock is found now, before any work, not at
    // the commit.
    exec("BEGIN EXCLUSIVE");
    if (!wal_ && existed_)
        before_ = fileState();
    autoVacuum_ = static_cast<int>(number("PRAGMA auto_vacuum"));
    if (!empty)
        refuseDamagedFile();
}

void EditionWriter::refuseDamagedFile()
{
    // Writing into a damaged file spreads the damage; a downloaded file may be damaged on purpose.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &raw, nullptr) != SQLITE_OK)
        failWithEngineMessage();
    const Statement statement(raw);
    const int rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW)
        failWithEngineMessage();
    const QString result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
    if (result != QLatin1String("ok"))
        failDamaged(result.simplified());
}

void EditionWriter::refuseNonTable(const QString& table)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE AND type IN ('view', 'index')", -1,
                           &raw, nullptr)
        != SQLITE_OK)
        failWithEngineMessage();
    const Statement statement(raw);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(raw, 1, name.constData(), static_cast<int>(name.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const bool index = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)), "index") == 0;
        fail(QStringLiteral("%1: %2 is %3 there, not a table; pustakora-import replaces only tables")
                 .arg(path_, table, index ? QStringLiteral("an index") : QStringLiteral("a view")));
    }
    if (rc != SQLITE_DONE)
        failWithEngineMessage();
}

void EditionWriter::startTable(const QString& table)
{
    finishTable();
    refuseNonTable(table);
    // The name was checked to be plain letters, digits and underscores; SQL cannot bind a table name.
    const std::string name = table.toStdString();
    exec(("DROP TABLE IF EXISTS " + store::quotedIdentifier(name)).c_str());
    exec(store::createEditionTableSql(name).c_str());
    if (sqlite3_prepare_v2(db_, store::insertEditionRowSql(name).c_str(), -1, &insert_, nullptr) != SQLITE_OK) {
        insert_ = nullptr;
        failWithEngineMessage();
    }
}

void EditionWriter::writeBook(const QString& book, const std::vector<SourceVerse>& verses, const BookProgress& onBook)
{
    if (!insert_)
        fail(QStringLiteral("internal error: a book written before its table"));
    onBook(book);
    const QByteArray name = book.toUtf8();
    QByteArray text;
    for (const SourceVerse& verse : verses) {
        checkInterrupt();
        text = verse.text.toUtf8();
        sqlite3_bind_text(insert_, 1, name.constData(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert_, 2, verse.chapter);
        sqlite3_bind_int(insert_, 3, verse.verse);
        sqlite3_bind_text(insert_, 4, text.constData(), static_cast<int>(text.size()), SQLITE_STATIC);
        if (sqlite3_step(insert_) != SQLITE_DONE)
            failWithEngineMessage();
        sqlite3_reset(insert_);
    }
}

void EditionWriter::finishTable()
{
    if (insert_) {
        sqlite3_finalize(insert_);
        insert_ = nullptr;
    }
}

void EditionWriter::commit()
{
    finishTable();
    checkInterrupt();
    const qint64 freePages = number("PRAGMA freelist_count");
    const qint64 pageCount = number("PRAGMA page_count");
    const qint64 pageSize = number("PRAGMA page_size");
    const bool largeShare = freePages * freeShareDivisor > pageCount;
    // Inside the transaction, so the file shrinks with the commit or not at all. Every free
    // page goes, not only a large share: the engine reuses a page that was free before a
    // transaction without saving its old bytes, so a file without free pages is one that a
    // later failed import can put back byte for byte.
    if (freePages > 0 && autoVacuum_ == AutoVacuumIncremental)
        exec("PRAGMA incremental_vacuum");
    exec("COMMIT");
    committed_ = true;
    if (largeShare && autoVacuum_ == AutoVacuumNone)
        compactAfterCommit(freePages * pageSize);
    if (wal_)
        checkpointAfterCommit();
}

void EditionWriter::checkpointAfterCommit()
{
    // In WAL mode the commit lives in the -wal until a checkpoint copies it into the file; the
    // file copied alone is damaged until then. TRUNCATE also empties the -wal, which the close
    // then removes. Nothing here may throw: the import is committed.
    int walFrames = 0;
    int copiedFrames = 0;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &walFrames, &copiedFrames) == SQLITE_OK)
        return;
    notes_ << QStringLiteral("the tables are written into %1 but could not be copied into %2 yet (%3); keep the two "
                             "files together (%2 alone is damaged without it): the next run of pustakora-import on %2 "
                             "copies them in")
                  .arg(walPath(), path_, QString::fromUtf8(sqlite3_errmsg(db_)));
}

void EditionWriter::compactAfterCommit(qint64 freeBytes)
{
    // A file made without auto-vacuum can only shrink by VACUUM, which cannot run inside the
    // import's transaction. It runs as a transaction of its own: if it fails or is interrupted,
    // the file holds the committed tables at its old size. It also turns on incremental
    // auto-vacuum, so later replacements give back their pages inside their own transaction.
    // Nothing here may throw: the import is committed.
    const FileState committed = fileState();
    sqlite3_progress_handler(
        db_, 1000, [](void*) { return interruptRequested() ? 1 : 0; }, nullptr);
    const int rc = sqlite3_exec(db_, "PRAGMA auto_vacuum=INCREMENTAL; VACUUM", nullptr, nullptr, nullptr);
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return;
    const QString reason = QString::fromUtf8(sqlite3_errmsg(db_));
    QString note = QStringLiteral("the tables are written, but the %1 MB of free space in %2 could not be given back (%3); "
                                  "the next import into it tries again")
                       .arg(static_cast<double>(freeBytes) / (1024 * 1024), 0, 'f', 1)
                       .arg(path_, reason);
    const QString left = wal_ ? QString() : undo(committed);
    if (!left.isEmpty())
        note += QStringLiteral(". ") + left;
    notes_ << note;
}

QString EditionWriter::undo(const FileState& expected)
{
    finishTable();
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    closeConnection();

    if (!existed_) {
        // The file was made by this run, which did not finish: leave no trace of it. What was
        // beside it before is not this run's.
        QFile::remove(filePath_);
        QFile::remove(journalPath());
        if (!walExisted_)
            QFile::remove(walPath());
        if (!shmExisted_)
            QFile::remove(filePath_ + QStringLiteral("-shm"));
        if (QFileInfo::exists(filePath_) || !leftBeside().isEmpty())
            return QStringLiteral("%1 was made by this run and could not be removed again").arg(path_);
        return {};
    }

    QString reason;
    // In WAL mode the file itself is not written before the commit; and with no record of the
    // file, nothing was written yet.
    if (!wal_ && expected.size >= 0 && (journalIsHot(journalPath()) || fileState() != expected)) {
        // A write that failed half-way (a full disk) can leave the engine unable to roll back
        // in place: the journal is then hot, and the next connection to read the file plays it
        // back, truncates the file and deletes the journal.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(encodedPath_.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK
            && store::applyDefences(db) == SQLITE_OK
            && sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK) {
            reason.clear();
        } else {
            reason = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        }
        sqlite3_close_v2(db);
    }
    const bool journalLeft = journalIsHot(journalPath());
    const bool asItWas = wal_ || expected.size < 0 || fileState() == expected;
    if (!journalLeft && asItWas) {
        const QStringList left = leftBeside();
        if (left.isEmpty())
            return {};
        return QStringLiteral("%1 is as it was, but this run left %2 beside it; it holds nothing of the file and "
                              "can be deleted.")
            .arg(path_, left.join(QStringLiteral(" and ")));
    }
    if (reason.isEmpty())
        reason = QStringLiteral("it differs from what it was");
    if (!journalLeft)
        return QStringLiteral("%1 could not be put back as it was (%2).").arg(path_, reason);
    return QStringLiteral("%1 could not be put back yet (%2). What it held before is kept in %3: do not delete that "
                          "file. Once the file can be written again (room on the disk), run pustakora-import on it again: "
                          "before it writes anything, it puts the file back as it was.")
        .arg(path_, reason, journalPath());
}

QStringList EditionWriter::leftBeside() const
{
    QStringList left;
    if (journalIsHot(journalPath()))
        left << journalPath();
    if (!walExisted_ && QFileInfo::exists(walPath()))
        left << walPath();
    const QString shm = filePath_ + QStringLiteral("-shm");
    if (!shmExisted_ && QFileInfo::exists(shm))
        left << shm;
    return left;
}

EditionWriter::FileState EditionWriter::fileState() const
{
    FileState state;
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly))
        return state;
    state.size = file.size();
    state.header = file.read(100);
    return state;
}

QString EditionWriter::journalPath() const
{
    return filePath_ + QStringLiteral("-journal");
}

QString EditionWriter::walPath() const
{
    return filePath_ + QStringLiteral("-wal");
}

} // namespace import
