#include "import/EditionWriter.h"

#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

namespace import {

namespace {

QString inUseMessage(const QString& path)
{
    return QStringLiteral("%1 is in use by a running program (Pustakora keeps its scripture file locked while it is open); "
                          "close it and try again")
        .arg(path);
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

} // namespace

EditionWriter::EditionWriter(const QString& databasePath)
    : path_(databasePath),
      existed_(QFileInfo::exists(databasePath)),
      connection_(QFile::encodeName(databasePath).toStdString(), store::LockingMode::Normal)
{
    if (QFileInfo(databasePath).isDir())
        throw ImportError(QStringLiteral("%1 is a folder, not a scripture file").arg(databasePath).toStdString());
    try {
        connection_.open();
    } catch (const store::StoreError& e) {
        if (std::string(e.what()) == store::engineMessage("database is locked"))
            throw ImportError(inUseMessage(path_).toStdString());
        throw ImportError(QStringLiteral("%1: %2").arg(path_, QString::fromStdString(e.what())).toStdString());
    }
}

EditionWriter::~EditionWriter()
{
    rollback();
    if (!committed_ && !existed_) {
        // The file was made by this run, which did not finish: leave no trace of it.
        connection_.close();
        QFile::remove(path_);
        QFile::remove(path_ + QStringLiteral("-journal"));
    }
}

void EditionWriter::exec(const char* sql)
{
    if (sqlite3_exec(connection_.handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        failWithEngineMessage();
}

void EditionWriter::failWithEngineMessage()
{
    const int code = sqlite3_errcode(connection_.handle());
    const QString text = QString::fromUtf8(sqlite3_errmsg(connection_.handle()));
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        throw ImportError(inUseMessage(path_).toStdString());
    throw ImportError(QStringLiteral("%1: %2").arg(path_, QString::fromStdString(store::engineMessage(text.toStdString())))
                          .toStdString());
}

void EditionWriter::rollback()
{
    if (inTransaction_ && connection_.connected() && !sqlite3_get_autocommit(connection_.handle()))
        sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
}

void EditionWriter::begin()
{
    // EXCLUSIVE, not IMMEDIATE: a reader's shared lock is found now, before any work, not at
    // the commit.
    exec("BEGIN EXCLUSIVE");
    inTransaction_ = true;
}

void EditionWriter::replaceTable(const QString& table, const std::vector<EditionRow>& rows,
                                 const BookProgress& onBook)
{
    // The name was checked to be plain letters, digits and underscores; SQL cannot bind a table name.
    const QByteArray quoted = '"' + table.toUtf8() + '"';
    exec(QByteArray("DROP TABLE IF EXISTS " + quoted).constData());
    exec(QByteArray("CREATE TABLE " + quoted + " (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT)").constData());

    sqlite3_stmt* raw = nullptr;
    const QByteArray insert = "INSERT INTO " + quoted + " (Book, Chapter, Versecount, verse) VALUES (?, ?, ?, ?)";
    if (sqlite3_prepare_v2(connection_.handle(), insert.constData(), -1, &raw, nullptr) != SQLITE_OK)
        failWithEngineMessage();
    const std::unique_ptr<sqlite3_stmt, StatementDeleter> statement(raw);

    const QString* lastBook = nullptr;
    QByteArray book;
    for (const EditionRow& row : rows) {
        checkInterrupt();
        if (!lastBook || *lastBook != row.book) {
            lastBook = &row.book;
            book = row.book.toUtf8();
            onBook(row.book);
        }
        const QByteArray text = row.text.toUtf8();
        sqlite3_bind_text(raw, 1, book.constData(), static_cast<int>(book.size()), SQLITE_STATIC);
        sqlite3_bind_int(raw, 2, row.chapter);
        sqlite3_bind_int(raw, 3, row.verse);
        sqlite3_bind_text(raw, 4, text.constData(), static_cast<int>(text.size()), SQLITE_STATIC);
        if (sqlite3_step(raw) != SQLITE_DONE)
            failWithEngineMessage();
        sqlite3_reset(raw);
    }
}

void EditionWriter::commit()
{
    checkInterrupt();
    exec("COMMIT");
    inTransaction_ = false;
    committed_ = true;
}

} // namespace import
