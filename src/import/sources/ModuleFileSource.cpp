// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/ModuleFileSource.h"

#include "import/Canon.h"
#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "import/Utf8File.h"
#include "import/VerseText.h"
#include "import/sources/ModuleMarkup.h"
#include "store/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

#include <array>
#include <map>
#include <memory>

namespace import {

namespace {

// MyBible numbers the 66 books in tens, Genesis 10 to Revelation 730.
constexpr std::array<int, canonBookCount> myBibleBookNumbers
    = {10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 110, 120, 130, 140, 150, 160, 190, 220, 230, 240, 250, 260,
       290, 300, 310, 330, 340, 350, 360, 370, 380, 390, 400, 410, 420, 430, 440, 450, 460, 470, 480, 490, 500, 510,
       520, 530, 540, 550, 560, 570, 580, 590, 600, 610, 620, 630, 640, 650, 660, 670, 680, 690, 700, 710, 720, 730};

// A linear search of the table: 40 is its fourth entry and gives 3, 470 gives 39; any number not
// listed gives -1, which startBook takes as a book outside the 66.
int canonIndexOfMyBibleNumber(int number)
{
    for (int i = 0; i < canonBookCount; ++i)
        if (myBibleBookNumbers[i] == number)
            return i;
    return -1;
}

// Case-insensitive suffixes, so "x.SQLite3" and "x.bbl.mybible" both match.
bool hasModuleName(const QString& path)
{
    for (const char* suffix : {".bblx", ".mybible", ".sqlite3"})
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

// Used only to name the app in the refusal of a file that is not SQLite; a .bblx, or a name with
// none of these suffixes, is called e-Sword.
QString appOfName(const QString& path)
{
    if (path.endsWith(QLatin1String(".mybible"), Qt::CaseInsensitive))
        return QStringLiteral("MySword");
    if (path.endsWith(QLatin1String(".sqlite3"), Qt::CaseInsensitive))
        return QStringLiteral("MyBible");
    return QStringLiteral("e-Sword");
}

// The 16 bytes compared include the literal's terminating NUL; a file shorter than 16 bytes, or
// one that cannot be opened, gives false.
bool startsAsSqlite(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// A Statement finalizes its statement when it goes out of scope, also when fail() throws out of a
// loop still stepping it.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// A module file opened for reading only: immutable, so that SQLite takes no lock and makes no
// journal, -wal or -shm beside it, and with the defences for files that come from elsewhere.
class ModuleDatabase {
public:
    explicit ModuleDatabase(const QString& path) : path_(path)
    {
        // The checks run in this order and each throws through fail(), so SQLite is opened only
        // for a regular file that starts as SQLite and has no pending -journal or -wal.
        if (!QFileInfo(path).isFile())
            fail(QStringLiteral("%1 is not a file").arg(path));
        if (!startsAsSqlite(path)) {
            // Opened again only to tell a file that cannot be read, with the system's reason, from
            // one whose first bytes are not SQLite's.
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
            fail(QStringLiteral("%1 is not an SQLite database, as a %2 module is: the program it comes from has "
                                "encrypted it, or it is damaged; pustakora-import reads unencrypted modules only")
                     .arg(path, appOfName(path)));
        }
        // An immutable file is read without its -wal or -journal: changes waiting in a -wal would
        // be lost, and a write a -journal would undo would be read half done.
        if (QFileInfo(path + QStringLiteral("-journal")).size() > 0)
            fail(QStringLiteral("%1 has an unfinished write beside it, in %1-journal; open it once in the program "
                                "it belongs to, which finishes or undoes it, or move the -journal away")
                     .arg(path));
        // A -journal or -wal that is absent or empty has size 0 and lets the open go ahead.
        if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
            fail(QStringLiteral("%1 has changes not yet written into it, in %1-wal; open it once in the program "
                                "it belongs to, or move the -wal away")
                     .arg(path));
        // SQLite's file: URI wants forward slashes and a path that starts with '/'.
        QString absolute = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
        if (!absolute.startsWith(QLatin1Char('/')))
            absolute.prepend(QLatin1Char('/')); // C:/... as file:///C:/...
        const QByteArray uri = "file://" + QUrl::toPercentEncoding(absolute, "/:") + "?immutable=1";
        sqlite3* db = nullptr;
        // SQLITE_OPEN_URI makes SQLite parse the file: name and its immutable parameter; NOMUTEX
        // leaves the connection without its own mutex, so it must not be used from two threads at
        // once.
        const int rc
            = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        // Kept before rc is checked, so that failWithEngineMessage can report the engine's message
        // from the handle; a null handle reports "out of memory".
        db_ = db;
        // A result other than SQLITE_OK from store::applyDefences fails just as a failed open
        // does.
        if (rc != SQLITE_OK || store::applyDefences(db_) != SQLITE_OK)
            failWithEngineMessage();
    }
    ~ModuleDatabase() { sqlite3_close_v2(db_); }
    // Not copyable, so only one object ever closes the handle.
    ModuleDatabase(const ModuleDatabase&) = delete;
    ModuleDatabase& operator=(const ModuleDatabase&) = delete;

    // Every engine failure in this file ends here, prefixed with the module's path.
    [[noreturn]] void failWithEngineMessage() const
    {
        fail(QStringLiteral("%1: %2").arg(path_, QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "out of memory")));
    }

    Statement prepare(const char* sql) const
    {
        sqlite3_stmt* raw = nullptr;
        // Length -1 has SQLite read the SQL up to its NUL.
        if (sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr) != SQLITE_OK)
            failWithEngineMessage();
        return Statement(raw);
    }

    // The table's columns, lower case; empty when there is no such table.
    QStringList columns(const char* table) const
    {
        // The table name is bound rather than pasted into the SQL, so it needs no quoting; an
        // absent table yields no rows. lower() lets hasColumns match "scripture" against a
        // module's "Scripture".
        const Statement statement = prepare("SELECT lower(name) FROM pragma_table_info(?1)");
        // SQLITE_STATIC keeps only the pointer, so `table` must outlive the stepping; the callers
        // pass literals.
        sqlite3_bind_text(statement.get(), 1, table, -1, SQLITE_STATIC);
        QStringList names;
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
        // Any end of the loop but SQLITE_DONE is an error rather than the end of the rows.
        if (rc != SQLITE_DONE)
            failWithEngineMessage();
        return names;
    }

    bool hasColumns(const char* table, std::initializer_list<const char*> wanted) const
    {
        // Extra columns are ignored; the wanted names must be lower case, and a missing table
        // makes any non-empty list fail.
        const QStringList present = columns(table);
        for (const char* name : wanted)
            if (!present.contains(QLatin1String(name)))
                return false;
        return true;
    }

    // The first row's first column of a query, as text; empty when there is none.
    QString firstText(const char* sql) const
    {
        const Statement statement = prepare(sql);
        const int rc = sqlite3_step(statement.get());
        // Only a TEXT value counts: an integer or NULL in the first column gives an empty string,
        // like a query with no row.
        if (rc == SQLITE_ROW && sqlite3_column_type(statement.get(), 0) == SQLITE_TEXT)
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0))).trimmed();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            failWithEngineMessage();
        return {};
    }

    const QString& path() const { return path_; }

private:
    QString path_;
    sqlite3* db_ = nullptr;
};

// e-Sword's RTF has control words; MySword's tags have none. Only asked when the name does not say.
bool looksLikeRtf(const ModuleDatabase& db)
{
    // Up to 200 rows are sampled; a backslash followed by lower-case letters, as in "\par", marks
    // RTF.
    const Statement statement = db.prepare("SELECT Scripture FROM Bible LIMIT 200");
    static const QRegularExpression controlWord(QStringLiteral("\\\\[a-z]+"));
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        // A NULL Scripture is passed over rather than taken for text without control words.
        if (bytes && QString::fromUtf8(bytes).contains(controlWord))
            return true;
    }
    if (rc != SQLITE_DONE)
        db.failWithEngineMessage();
    return false;
}

ModuleFileKind kindOf(const ModuleDatabase& db)
{
    // The MyBible tables are tried first, so a database with both layouts is read as MyBible.
    if (db.hasColumns("verses", {"book_number", "chapter", "verse", "text"}))
        return ModuleFileKind::MyBible;
    // For the Bible table the suffix decides ("kjv.bblx" is e-Sword, "x.bbl.mybible" MySword); any
    // other name, such as a .SQLite3 file with this table, is settled by sampling its markup.
    if (db.hasColumns("Bible", {"book", "chapter", "verse", "scripture"})) {
        const QString& path = db.path();
        if (path.endsWith(QLatin1String(".mybible"), Qt::CaseInsensitive))
            return ModuleFileKind::MySword;
        if (path.endsWith(QLatin1String(".bblx"), Qt::CaseInsensitive))
            return ModuleFileKind::ESword;
        return looksLikeRtf(db) ? ModuleFileKind::ESword : ModuleFileKind::MySword;
    }
    fail(QStringLiteral("%1 is an SQLite database but no Bible module of e-Sword, MySword or MyBible: it has no table "
                        "Bible (Book, Chapter, Verse, Scripture) nor verses (book_number, chapter, verse, text)")
             .arg(db.path()));
}

class ModuleReader {
public:
    // db_ is declared first, so the database is opened and checked before anything else is set.
    ModuleReader(const QString& path, ScriptureText& text, const BookProgress& onBook)
        : db_(path), onBook_(onBook), text_(text)
    {
    }

    void read(ModuleFileKind* kindRead)
    {
        const ModuleFileKind kind = kindOf(db_);
        if (kindRead)
            *kindRead = kind;
        // Rows come by book number, and both apps number the 66 in canonical order.
        text_.booksToCome = std::vector<int>();
        if (kind == ModuleFileKind::MyBible) {
            // A non-empty column list is the test for the table's existence; a missing 'language'
            // row leaves the language empty.
            if (!db_.columns("info").isEmpty())
                text_.language = db_.firstText("SELECT value FROM info WHERE name = 'language'");
            if (db_.hasColumns("books", {"book_number", "long_name"}))
                readMyBibleBookNames();
            readVerses(kind, "SELECT book_number, chapter, verse, text FROM verses ORDER BY book_number, chapter, verse");
        } else {
            // The column is checked in lower case but queried as "Language", which SQLite matches
            // without regard to case.
            if (db_.hasColumns("Details", {"language"}))
                text_.language = db_.firstText("SELECT Language FROM Details");
            // Ordering by book number keeps each book's rows together, which readVerses relies on
            // to start a new book only when the number changes.
            readVerses(kind, "SELECT Book, Chapter, Verse, Scripture FROM Bible ORDER BY Book, Chapter, Verse");
        }
    }

private:
    void readMyBibleBookNames()
    {
        const Statement statement = db_.prepare("SELECT book_number, long_name FROM books");
        int rc;
        // A later row with the same number replaces an earlier name; rows with a NULL name are
        // skipped.
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1));
            if (name)
                ownNames_[sqlite3_column_int(statement.get(), 0)] = QString::fromUtf8(name).trimmed();
        }
        if (rc != SQLITE_DONE)
            db_.failWithEngineMessage();
        // All of them now, before the first book is handed over: the names are chosen from them.
        for (const auto& [number, name] : ownNames_)
            if (const int canon = canonIndexOfMyBibleNumber(number); canon >= 0)
                text_.ownBookNames[canon] = name;
    }

    void readVerses(ModuleFileKind kind, const char* sql)
    {
        const Statement statement = db_.prepare(sql);
        sqlite3_stmt* row = statement.get();
        int rc;
        // With book still null the first row always starts a book, even one numbered 0.
        int lastNumber = 0;
        SourceBook* book = nullptr;
        while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
            // Checked once a row, before any skipping, so a long module can be stopped between
            // rows.
            checkInterrupt();
            const int number = sqlite3_column_int(row, 0);
            const int chapter = sqlite3_column_int(row, 1);
            const int verse = sqlite3_column_int(row, 2);
            // Chapter and book introductions, stored under verse or chapter 0, are no verses.
            if (chapter == 0 || verse == 0)
                continue;
            // For example "kjv.bblx: book 1, 1:1"; it names the row in every refusal below and in
            // what BookBuilder records.
            const QString where = QStringLiteral("%1: book %2, %3:%4").arg(db_.path()).arg(number).arg(chapter).arg(verse);
            if (!book || number != lastNumber) {
                book = &startBook(kind, number, where);
                lastNumber = number;
            }
            // The type is read before the text, as sqlite3_column_text would turn a blob into
            // bytes that only fail the UTF-8 check with a vaguer message.
            if (sqlite3_column_type(row, 3) == SQLITE_BLOB)
                fail(QStringLiteral("%1: the verse is stored as binary data, not text: the program it comes from has "
                                    "encrypted the module; pustakora-import reads unencrypted modules only")
                         .arg(where));
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, 3));
            // sqlite3_column_bytes, taken after sqlite3_column_text, is the length of that text; a
            // NULL verse becomes an empty view.
            const QByteArrayView stored(bytes ? bytes : "", sqlite3_column_bytes(row, 3));
            if (firstInvalidUtf8(stored))
                fail(QStringLiteral("%1: the verse is not UTF-8 text; an encrypted module's verses look like this, and "
                                    "pustakora-import reads unencrypted modules only")
                         .arg(where));
            // A runaway row is refused before it is made UTF-16: a stretch with no markup in it
            // (RTF's control words start with a backslash, the other apps' tags with '<').
            if (firstLongRun(stored, kind == ModuleFileKind::ESword ? '\\' : '<', maxVerseBytes + markupAllowance) >= 0)
                fail(QStringLiteral("%1: %2").arg(where, verseTooLongMessage(QStringLiteral("the verse"))));
            // Decoded only once the bytes are known to be valid UTF-8 and of bounded runs.
            const QString source = QString::fromUtf8(stored);
            QString problem;
            // The markup reader matches the kind; each gives nullopt and fills `problem` for a
            // verse it cannot read.
            const std::optional<QString> verseText = kind == ModuleFileKind::MyBible   ? myBibleVerseText(source, &problem)
                                                     : kind == ModuleFileKind::MySword ? mySwordVerseText(source, &problem)
                                                                                       : eSwordVerseText(source, &problem);
            if (!verseText)
                fail(QStringLiteral("%1: %2").arg(where, problem));
            // Added to the current book, the one startBook last returned.
            BookBuilder(*book).add(chapter, verse, *verseText, where);
        }
        if (rc != SQLITE_DONE)
            db_.failWithEngineMessage();
    }

    SourceBook& startBook(ModuleFileKind kind, int number, const QString& where)
    {
        // e-Sword and MySword number the 66 from 1, so 40 gives index 39; MyBible's 470 gives 39
        // through the table; anything else is -1.
        const int canon = kind == ModuleFileKind::MyBible           ? canonIndexOfMyBibleNumber(number)
                          : number >= 1 && number <= canonBookCount ? number - 1
                                                                    : -1;
        QString id;
        QString englishName;
        if (canon >= 0) {
            id = QString::fromLatin1(canonBooks[canon].osisId);
            englishName = QString::fromLatin1(canonBooks[canon].englishName);
        } else {
            // Outside the 66 the apps differ in their numbers; the file's own name is the surest.
            id = QStringLiteral("Book%1").arg(number);
            englishName = ownNames_.count(number) ? ownNames_.at(number) : id;
        }
        // Reports each book once, when its first verse row is reached.
        if (onBook_)
            onBook_(englishName);
        // The caller keeps the reference addBook returns and fills that book row by row.
        return addBook(text_, id, canon, englishName, where);
    }

    ModuleDatabase db_;
    const BookProgress& onBook_;
    ScriptureText& text_;
    std::map<int, QString> ownNames_;
};

} // namespace

QString moduleFileKindName(ModuleFileKind kind)
{
    switch (kind) {
    case ModuleFileKind::ESword:
        return QStringLiteral("e-Sword module");
    case ModuleFileKind::MySword:
        return QStringLiteral("MySword module");
    case ModuleFileKind::MyBible:
        return QStringLiteral("MyBible module");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

bool isModuleFile(const QString& path)
{
    // The name is tried first, so a file named as a module is not opened here; any other file has
    // its first bytes read.
    return hasModuleName(path) || startsAsSqlite(path);
}

ModuleFileKind moduleFileKindOf(const QString& path)
{
    // The database is opened with every check of the constructor, its tables read, and closed
    // again when the temporary goes.
    return kindOf(ModuleDatabase(path));
}

void readModuleFile(const QString& path, ScriptureText& text, const BookProgress& onBook, ModuleFileKind* kind)
{
    // A temporary reader: the database is closed when read returns or throws.
    ModuleReader(path, text, onBook).read(kind);
}

} // namespace import
