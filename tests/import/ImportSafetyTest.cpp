// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Every way an import can fail leaves the scripture file byte for byte as it was: bad input,
// a file held open by the reader, a full disk or a file-size limit wherever it strikes, an
// interrupt half-way through a table; a kill leaves what the next open puts back. Files made to
// attack the importer are refused or written without harm.

#include "ImportRunner.h"

#include "support/ConnectionSettings.h"
#include "support/CraftedFiles.h"
#include "support/TempDir.h"

#include "import/EditionWriter.h"

#include "store/Connection.h"
#include "store/EditionSchema.h"
#include "store/Query.h"
#include "store/Statements.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <thread>

namespace {

// The one good source in these tests: one book with chapter 1 and its verses 1 and 2. Imported
// into bible it must give exactly goodRows.
const char* const goodOsis = R"(<?xml version="1.0" encoding="UTF-8"?>
<osis><osisText xml:lang="en"><div type="book" osisID="Gen"><chapter osisID="Gen.1">
<verse osisID="Gen.1.1">In the beginning.</verse>
<verse osisID="Gen.1.2">The earth.</verse>
</chapter></div></osisText></osis>
)";

// Runs `sql`, which may hold several statements, on `database` and creates the file if it is
// missing. A failed ASSERT here ends only this helper. gtest still records the failure against the
// calling test.
void exec(const std::string& database, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A Zefania Bible of one long book, big enough that writing it takes a while and many pages.
QByteArray bigZefania(int chapters)
{
    // Worked: bigZefania(60) gives 60 chapters of 50 verses, so 3000 VERS elements. Each holds
    // about 100 bytes of text, which is why the imports of it outgrow the small tables that
    // fillSql makes.
    QByteArray xml = "<XMLBIBLE><BIBLEBOOK bnumber=\"1\">";
    for (int c = 1; c <= chapters; ++c) {
        xml += "<CHAPTER cnumber=\"" + QByteArray::number(c) + "\">";
        for (int v = 1; v <= 50; ++v)
            xml += "<VERS vnumber=\"" + QByteArray::number(v) + "\">Verse " + QByteArray::number(v) + " of chapter "
                   + QByteArray::number(c) + ", long enough to fill pages of the file with text that takes room.</VERS>";
        xml += "</CHAPTER>";
    }
    return xml + "</BIBLEBOOK></XMLBIBLE>";
}

// QFileInfo reports 0 for a file that does not exist, so a missing file reads as size 0 and not as
// an error.
qint64 sizeOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).size();
}

// The journal or WAL files found beside a scripture file.
QStringList leftBeside(const std::string& database)
{
    // The suffixes are checked in a fixed order, so the result can be compared as a list. Most
    // tests compare it with an empty QStringList, meaning nothing was left beside the file.
    QStringList found;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (QFile::exists(QString::fromStdString(database + suffix)))
            found << QString::fromLatin1(suffix);
    return found;
}

// Bytes 18 and 19 of the file's header: 1 and 1 for a rollback journal, 2 and 2 for WAL.
QByteArray journalModeBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // An empty array comes back when the file cannot be opened or the seek fails. A missing file
    // therefore never matches either journal mode's bytes.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(18))
        return {};
    return file.read(2);
}

// A table of `verses` rows of some 90 bytes each, made anew.
std::string fillSql(const std::string& table, int verses)
{
    // Worked: i runs from 1 to `verses`. i = 1 gives chapter 1, verse 2; i = 49 gives chapter 1,
    // verse 50; i = 50 gives chapter 2, verse 1. So fillSql(t, 2500) writes 2500 rows in chapters
    // 1 to 51. The table is dropped first, so calling this again on a file replaces the table
    // rather than adding to it.
    return "DROP TABLE IF EXISTS " + table + "; " + store::createEditionTableSql(table)
           + ";"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
           + std::to_string(verses) + ") INSERT INTO " + table
           + " SELECT 'Kejadian', 1 + i / 50, 1 + i % 50,"
             " printf('Pada mulanya %d Allah menciptakan langit dan bumi, dan seterusnya.', i) FROM n;";
}

qint64 countRows(const std::string& database, const std::string& table)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // -1 stands for every failure. The file cannot be opened read-write (this open never creates
    // it), the table is missing, or no row comes back. sqlite3_finalize and sqlite3_close both
    // accept a null pointer, so the cleanup below runs on every path.
    qint64 count = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + table).c_str(), -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// A journal that the next open would play back: one that begins with the journal's magic.
bool hotJournal(const std::string& database)
{
    QFile journal(QString::fromStdString(database + "-journal"));
    // A missing or shorter journal reads fewer than 8 bytes and compares unequal, so it counts as
    // not hot.
    return journal.open(QIODevice::ReadOnly) && journal.read(8) == QByteArray::fromHex("d9d505f920a163d7");
}

std::function<void()> fileSizeLimit(qint64 bytes)
{
    // The lambda becomes ImportRun::childSetup, so only the child feels the limit. The soft and
    // hard limits are set equal, so the child cannot raise its soft limit back. A limit of 0 makes
    // every write that would grow a file fail.
    return [bytes] {
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

// Each test gets a fresh TempDir holding a scripture file with bible (two rows) and an empty
// bible_hindi, plus good.osis.xml beside it.
class ImportSafety : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name holds a space. Every message pattern below therefore passes the path through
        // QRegularExpression::escape rather than writing it in.
        database_ = dir_.file("holybible test.db");
        const std::string tables = store::createEditionTableSql("bible")
                                   + "; INSERT INTO bible VALUES ('Kejadian', 1, 1, 'Pada mulanya'), ('Kejadian', 1, 2, "
                                     "'Bumi'); "
                                   + store::createEditionTableSql("bible_hindi");
        // bible gets two rows, Kejadian 1:1 and 1:2, which EveryBadInput checks are still there at
        // its end. bible_hindi stays empty.
        exec(database_, tables.c_str());
        writeFile(dir_.file("good.osis.xml"), goodOsis);
    }

public:
    // These are public so that free functions and the badInputs lambdas, which only get an
    // ImportSafety&, can build paths in the test's folder.
    std::string path(const char* name) const { return dir_.file(name); }
    QString q(const std::string& s) const { return QString::fromStdString(s); }
    QString db() const { return q(database_); }

protected:
    // The import failed with `message` and the file is as it was, with no journal left behind.
    void expectUnchanged(const ImportResult& result, const QByteArray& before, const QString& message, int exitCode = 1)
    {
        // `message` is searched anywhere in stderr. The database-error cases anchor it with ^ and
        // $ so that stderr must be exactly that text. A nonzero exitCode can be passed for the
        // cases that end with 130.
        EXPECT_EQ(result.exitCode, exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QRegularExpression(message)))
            << "stderr: " << result.err.toStdString() << "\nexpected: " << message.toStdString();
        // The hash covers every byte, so even a header rewrite with the same rows fails here.
        // leftBeside then demands that no -journal, -wal or -shm remains.
        EXPECT_EQ(fileHash(database_), before);
        EXPECT_EQ(leftBeside(database_), QStringList());
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        // The importer's messages are its own, not the reading windows' error format.
        EXPECT_FALSE(result.err.contains(QStringLiteral("[FireDAC]"))) << result.err.toStdString();
    }

    // dir_ is removed with the fixture. Tests on a small filesystem point database_ elsewhere, and
    // SetUp's file then simply stays unused.
    TempDir dir_;
    std::string database_;
};

// One refused command line. `prepare` writes whatever sources it needs into the test's folder and
// returns the arguments. In the cases below, exit code 2 marks a wrong command line (table name,
// missing argument, unknown option); a bad source or mapping line keeps the default 1.
struct BadInput {
    const char* name;
    std::function<QStringList(ImportSafety&, const QString& db)> prepare;
    const char* message; // a regular expression
    int exitCode = 1;
};

void write(const std::string& path, const QByteArray& bytes)
{
    writeFile(path, bytes);
}

// The cases run one after another on the same fixture file. Each one must leave it untouched for
// the next, and the loop checks the hash case by case.
const BadInput badInputs[] = {
    {"unknown module",
     [](ImportSafety&, const QString& db) {
         return QStringList{db, "bible", "NoSuchModule"};
     },
     "no SWORD module, file or folder named NoSuchModule"},
    {"malformed OSIS: file, line and column",
     [](ImportSafety& t, const QString& db) {
         write(t.path("bad.osis.xml"), "<osis><osisText>\n<div type=\"book\" osisID=\"Gen\">\n"
                                       "<verse osisID=\"Gen.1.1\">In the beginning.</vers>\n</div></osisText></osis>\n");
         return QStringList{db, "bible", t.q(t.path("bad.osis.xml"))};
     },
     "bad\\.osis\\.xml:3:\\d+: .*tag mismatch"},
    {"malformed Zefania, cut short",
     [](ImportSafety& t, const QString& db) {
         write(t.path("bad.xml"), "<XMLBIBLE>\n<BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"1\">\n<VERS vnumber=\"1\">In");
         return QStringList{db, "bible", t.q(t.path("bad.xml"))};
     },
     "bad\\.xml:3:\\d+: Premature end of document"},
    {"neither OSIS nor Zefania",
     [](ImportSafety& t, const QString& db) {
         // Well-formed XML with an html root: only the root element decides that this is neither
         // format.
         write(t.path("other.xml"), "<html><body>no</body></html>");
         return QStringList{db, "bible", t.q(t.path("other.xml"))};
     },
     "is neither OSIS nor Zefania XML: its root element is <html>"},
    {"USFM that is not UTF-8",
     [](ImportSafety& t, const QString& db) {
         QDir().mkpath(t.q(t.path("latin1")));
         write(t.path("latin1/GEN.usfm"), "\\id GEN\n\\c 1\n\\v 1 G\xe9n\xe8se\n");
         return QStringList{db, "bible", t.q(t.path("latin1"))};
     },
     "GEN\\.usfm:3:7: not UTF-8 text \\(byte 0xE9\\)"},
    {"an XML file that is not UTF-8: the bad byte's own line and column",
     [](ImportSafety& t, const QString& db) {
         QByteArray xml
             = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XMLBIBLE><BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"1\">\n";
         for (int v = 1; v <= 13; ++v)
             xml += "<VERS vnumber=\"" + QByteArray::number(v) + "\">\xe0\xa4\x86\xe0\xa4\xa6\xe0\xa4\xbf</VERS>\n";
         xml += "<VERS vnumber=\"14\">G\xe9n\xe8se</VERS>\n</CHAPTER></BIBLEBOOK></XMLBIBLE>\n";
         write(t.path("latin1.xml"), xml);
         return QStringList{db, "bible", t.q(t.path("latin1.xml"))};
     },
     "latin1\\.xml:16:21: not UTF-8 text \\(byte 0xE9\\)"},
    {"an unknown OSIS book name beside valid books",
     [](ImportSafety& t, const QString& db) {
         write(t.path("typo.osis.xml"), "<osis><osisText>\n<verse osisID=\"Gen.1.1\">a</verse>\n"
                                        "<verse osisID=\"Gnesis.1.2\">b</verse></osisText></osis>");
         return QStringList{db, "bible", t.q(t.path("typo.osis.xml"))};
     },
     "typo\\.osis\\.xml:3:\\d+: unknown OSIS book name \"Gnesis\""},
    {"folder without USFM files",
     [](ImportSafety& t, const QString& db) {
         // An existing but empty folder is read as a USFM folder and refused for holding no .usfm
         // files.
         QDir().mkpath(t.q(t.path("empty")));
         return QStringList{db, "bible", t.q(t.path("empty"))};
     },
     "holds no USFM files"},
    {"USFM: a book code nobody knows beside valid books",
     [](ImportSafety& t, const QString& db) {
         QDir().mkpath(t.q(t.path("typo")));
         // Valid books lie on either side of the bad file. The bad \id is on the first line of its
         // file, so the message points at 02-EXO.usfm:1:1 and names the code found, not the one in
         // the file name.
         write(t.path("typo/01-GEN.usfm"), "\\id GEN\n\\c 1\n\\v 1 आदि में\n");
         write(t.path("typo/02-EXO.usfm"), "\\id EXX Exodus\n\\c 1\n\\v 1 ये नाम\n");
         write(t.path("typo/03-LEV.usfm"), "\\id LEV\n\\c 1\n\\v 1 यहोवा ने\n");
         // This case imports into bible_hindi, the empty table, so a partial write would show in
         // the file's hash.
         return QStringList{db, "bible_hindi", t.q(t.path("typo"))};
     },
     "typo/02-EXO\\.usfm:1:1: \\\\id names the unknown book code \"EXX\""},
    {"duplicate verse",
     [](ImportSafety& t, const QString& db) {
         write(t.path("dup.osis.xml"),
               "<osis><verse osisID=\"Gen.1.1\">a</verse>\n<verse osisID=\"Gen.1.1\">b</verse></osis>");
         return QStringList{db, "bible", t.q(t.path("dup.osis.xml"))};
     },
     "dup\\.osis\\.xml:2:\\d+: Gen 1:1 appears twice"},
    {"verses out of order",
     [](ImportSafety& t, const QString& db) {
         QDir().mkpath(t.q(t.path("order")));
         write(t.path("order/GEN.usfm"), "\\id GEN\n\\c 1\n\\v 2 b\n\\v 1 a\n");
         return QStringList{db, "bible", t.q(t.path("order"))};
     },
     "GEN\\.usfm:4:1: Gen 1:1 comes after Gen 1:2"},
    {"a book twice",
     [](ImportSafety& t, const QString& db) {
         write(
             t.path("twice.xml"),
             "<XMLBIBLE><BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"1\"><VERS vnumber=\"1\">a</VERS></CHAPTER></BIBLEBOOK>\n"
             "<BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"2\"><VERS "
             "vnumber=\"1\">b</VERS></CHAPTER></BIBLEBOOK></XMLBIBLE>");
         return QStringList{db, "bible", t.q(t.path("twice.xml"))};
     },
     "twice\\.xml:2:\\d+: book Gen appears twice"},
    {"verse before any chapter",
     [](ImportSafety& t, const QString& db) {
         QDir().mkpath(t.q(t.path("nochapter")));
         write(t.path("nochapter/GEN.usfm"), "\\id GEN\n\\v 1 a\n");
         return QStringList{db, "bible", t.q(t.path("nochapter"))};
     },
     "GEN\\.usfm:2:1: \\\\v 1 before the first \\\\c"},
    {"missing book list",
     [](ImportSafety& t, const QString& db) {
         // The names file lies in a folder that does not exist, so reading it fails before any
         // import starts.
         return QStringList{"--book-names", t.q(t.path("none/names.txt")), db, "bible", t.q(t.path("good.osis.xml"))};
     },
     "cannot read the book names file .*names\\.txt"},
    {"book list one name short",
     [](ImportSafety& t, const QString& db) {
         // 65 copies of one line, one short of the 66 names the book list needs.
         write(t.path("names.txt"), QByteArray("Name\n").repeated(65));
         return QStringList{"--book-names", t.q(t.path("names.txt")), db, "bible", t.q(t.path("good.osis.xml"))};
     },
     "has 65 lines; it needs 66"},
    {"unknown locale",
     [](ImportSafety& t, const QString& db) {
         return QStringList{"--book-names", "xx_NOWHERE", db, "bible", t.q(t.path("good.osis.xml"))};
     },
     "SWORD has no locale named xx_NOWHERE"},
    {"two books named alike",
     [](ImportSafety& t, const QString& db) {
         // "--book 2 Kejadian" renames book 2, Exod, to Kejadian. In bible, Gen already carries
         // that name (see goodRows), so two books would share it.
         write(t.path("two.osis.xml"),
               "<osis><verse osisID=\"Gen.1.1\">a</verse><verse osisID=\"Exod.1.1\">b</verse></osis>");
         return QStringList{"--book", "2", "Kejadian", db, "bible", t.q(t.path("two.osis.xml"))};
     },
     "books Gen and Exod would both be named \"Kejadian\""},
    {"not an edition table",
     [](ImportSafety& t, const QString& db) {
         // "Bible" differs from the edition table bible only in case and is still refused as not
         // an edition table, with exit code 2.
         return QStringList{db, "Bible", t.q(t.path("good.osis.xml"))};
     },
     "Bible is not one of the 26 edition tables", 2},
    {"a table name that is not a name",
     [](ImportSafety& t, const QString& db) {
         // --any-table lifts the edition-table check, but the name must still be a plain name.
         // This one holds a quote, a semicolon and a second statement. After the loop, readRows
         // shows that bible still has its two rows.
         return QStringList{"--any-table", db, "x\"; DROP TABLE bible; --", t.q(t.path("good.osis.xml"))};
     },
     "cannot be a table name", 2},
    {"mapping file: a table name that is not a name, with its line",
     [](ImportSafety& t, const QString& db) {
         write(t.path("tables.map"), "bible good.osis.xml\nbible-hindi good.osis.xml\n");
         return QStringList{"--map", t.q(t.path("tables.map")), db};
     },
     "tables\\.map:2: \"bible-hindi\" cannot be a table name"},
    {"mapping file: a later line fails, an earlier table is not written either",
     [](ImportSafety& t, const QString& db) {
         write(t.path("editions.map"), "bible good.osis.xml\n\nbible_hindi NoSuchModule\n");
         return QStringList{"--map", t.q(t.path("editions.map")), db};
     },
     "no SWORD module, file or folder named NoSuchModule"},
    {"mapping file: a broken line",
     [](ImportSafety& t, const QString& db) {
         write(t.path("broken.map"), "# editions\nbible \"good.osis.xml\n");
         return QStringList{"--map", t.q(t.path("broken.map")), db};
     },
     "broken\\.map:2: a quote is never closed"},
    {"incomplete command line",
     [](ImportSafety&, const QString& db) {
         // Only DATABASE and TABLE are given, so the SOURCE is missing, which the program treats
         // as a usage error with exit code 2.
         return QStringList{db, "bible"};
     },
     "expected TABLE SOURCE", 2},
    {"unknown option",
     [](ImportSafety&, const QString& db) {
         return QStringList{"--frobnicate", db, "bible", "x"};
     },
     "unknown option --frobnicate", 2},
};

TEST_F(ImportSafety, EveryBadInputIsRefusedWithItsMessageAndTheFileUnchanged)
{
    // Each case gets its own hash from before its run. A case that changed the file would
    // otherwise blame the next one. Only the -journal is checked here; expectUnchanged elsewhere
    // also checks -wal and -shm.
    for (const BadInput& bad : badInputs) {
        SCOPED_TRACE(bad.name);
        const QByteArray before = fileHash(database_);
        const ImportResult result = runImport(bad.prepare(*this, db()));
        EXPECT_EQ(result.exitCode, bad.exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QRegularExpression(QString::fromUtf8(bad.message))))
            << "stderr: " << result.err.toStdString() << "\nexpected: " << bad.message;
        EXPECT_EQ(fileHash(database_), before);
        EXPECT_FALSE(QFile::exists(db() + QStringLiteral("-journal")));
    }
    // The file still reads as it did.
    EXPECT_EQ(readRows(database_, "bible").size(), 2u);
}

TEST_F(ImportSafety, ANewFileIsNotLeftBehindWhenTheImportFails)
{
    const std::string fresh = path("new.db");
    // new.db does not exist before this run. A run that fails on its source must not leave behind
    // the file it would have created.
    const ImportResult result = runImport({q(fresh), "bible", "NoSuchModule"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(fileHash(fresh), "absent");
    // The pattern new.db* also catches side files such as new.db-journal.
    EXPECT_EQ(QDir(q(dir_.path())).entryList({"new.db*"}, QDir::Files), QStringList());

    // A database path whose folder does not exist. SQLite's own message is passed on in stderr.
    const ImportResult missingFolder = runImport({q(path("no/such/folder.db")), "bible", q(path("good.osis.xml"))});
    EXPECT_EQ(missingFolder.exitCode, 1);
    EXPECT_TRUE(missingFolder.err.contains("unable to open database file")) << missingFolder.err.toStdString();
}

TEST_F(ImportSafety, NotADatabaseStaysAsItIs)
{
    // Plain text takes the scripture file's place, so SQLite must refuse it without rewriting a
    // byte.
    writeFile(database_, "These are my notes, not a database.\n");
    const QByteArray before = fileHash(database_);
    expectUnchanged(runImport({db(), "bible", q(path("good.osis.xml"))}), before, "file is not a database");
}

TEST_F(ImportSafety, AFileHeldOpenByTheReaderIsReportedAndLeftAlone)
{
    const QByteArray before = fileHash(database_);
    {
        // The reading windows' connection keeps its lock from its first read until it closes.
        store::Connection reader(database_, store::LockingMode::Exclusive);
        // "mula" matches 'Pada mulanya' but not 'Bumi', so exactly 1 record. The read makes the
        // exclusive-mode reader take its lock, and close() on the query does not give it back.
        store::Query query(reader);
        query.setStatement(store::verseSearchStatement("bible", store::PassageRequest{"mula", {}, {}, {}, {}}));
        query.open();
        EXPECT_EQ(query.recordCount(), 1);
        query.close();

        expectUnchanged(runImport({db(), "bible", q(path("good.osis.xml"))}), before,
                        "is in use by a running program \\(Pustakora keeps its scripture file locked while it is open\\)");
    }
    // Once the reader is gone the same import goes through.
    const ImportResult result = runImport({db(), "bible", q(path("good.osis.xml"))});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(readRows(database_, "bible"),
              (std::vector<Row>{{"Kejadian", 1, 1, "In the beginning."}, {"Kejadian", 1, 2, "The earth."}}));
    EXPECT_TRUE(result.out.contains("wrote bible to")) << result.out.toStdString();
    // Worked: the two Gen verses are 2 rows in 1 book (Kejadian) and 1 chapter, which is the
    // summary stdout must hold.
    EXPECT_TRUE(result.out.contains("2 rows, 1 book, 1 chapter in ")) << result.out.toStdString();
}

// Imported into `bible`, so named in the main window's language.
const std::vector<Row> goodRows{{"Kejadian", 1, 1, "In the beginning."}, {"Kejadian", 1, 2, "The earth."}};

// A failed import's last line, once the file is back as it was.
const QString nothingChanged = QStringLiteral("\nNothing was changed.\n");

// SQLite follows a symbolic link and keeps the journal beside the file it points to: a link in
// another folder, by a relative path, to the test's database.
std::string linkToDatabase(ImportSafety& t)
{
    QDir().mkpath(t.q(t.path("elsewhere")));
    const std::string link = t.path("elsewhere/link.db");
    // The relative target is resolved from the link's folder, elsewhere/, so ../holybible test.db
    // reaches the fixture's file. A journal made beside the link would appear as
    // elsewhere/link.db-journal, which the tests check never happens.
    EXPECT_TRUE(QFile::link(QStringLiteral("../holybible test.db"), t.q(link)));
    return link;
}

TEST_F(ImportSafety, AFileSizeLimitLeavesTheFileAsItWasWhereverItStrikes)
{
    // The replaced table fills most of the file, so the journal of its pages is nearly as long
    // as the file; the new table is longer than the old, so the file has to grow.
    const std::string pristine = path("pristine.db");
    // 2500 rows of some 90 bytes, about 225 KB, fill most of the pristine file. bible_hindi gets
    // just one row.
    exec(pristine, fillSql("bible", 2500).c_str());
    exec(pristine, fillSql("bible_hindi", 1).c_str());
    writeFile(path("big.xml"), bigZefania(60)); // 3000 verses
    const qint64 original = sizeOf(pristine);
    // QFile::copy does not overwrite an existing file, so the old one is removed first. The same
    // holds at every copy below.
    QFile::remove(db());
    ASSERT_TRUE(QFile::copy(q(pristine), db()));
    // A trial run with no limit measures `finished`, the size the file reaches when this import
    // succeeds.
    ASSERT_EQ(runImport({db(), "bible", q(path("big.xml"))}).exitCode, 0);
    const qint64 finished = sizeOf(database_);
    // Growth of over 32 KB places original + 16384 strictly between the old end of the file and
    // finished - 1. The four limits therefore stop the run at four different stages.
    ASSERT_GT(finished, original + 32768);
    const std::string link = linkToDatabase(*this);

    const struct {
        const char* where;
        qint64 limit;
    } cases[] = {
        {"before the journal is written", 0},
        {"inside the journal", original / 2},
        {"inside the table's pages, past the old end of the file", original + 16384},
        {"at the commit's last page", finished - 1},
    };
    // Each limit is tried once through the real path and once through the link, so the journal
    // must go beside the real file both times.
    for (const std::string& name : {database_, link}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(name + ": " + c.where);
            QFile::remove(db());
            // Every case starts from the same pristine bytes. Without this, the trial import's
            // result, or a case's partial failure, would carry over.
            ASSERT_TRUE(QFile::copy(q(pristine), db()));
            const QByteArray before = fileHash(database_);
            // Arguments, no extra environment, the limit as childSetup, and nothing to do while it
            // runs.
            const ImportResult result = runImport({{q(name), "bible", q(path("big.xml"))}, {}, fileSizeLimit(c.limit), {}});
            // A write past RLIMIT_FSIZE sends the child SIGXFSZ, whose default action ends the
            // process. The test requires a normal exit with code 1 instead.
            EXPECT_FALSE(result.crashed);
            // A database error names the file and the engine's message.
            expectUnchanged(result, before,
                            "^pustakora-import: " + QRegularExpression::escape(q(name))
                                + ": (database or disk is full|disk I/O error)\\nNothing was changed\\.\\n$");
            // The hash already proves the bytes. The size check also shows that any growth was cut
            // back.
            EXPECT_EQ(sizeOf(database_), original);
            EXPECT_TRUE(QFileInfo(q(link)).isSymLink());
            EXPECT_EQ(leftBeside(link), QStringList());
        }
    }
}

TEST_F(ImportSafety, AFileThatCannotBePutBackYetSaysSoAndWhatRepairsIt)
{
    // The kept table comes first and the replaced one last. The journal, the replaced table's
    // pages, fits under a limit that the end of the file is over: writing the new table fails
    // there, and so does putting the old pages back.
    writeFile(path("big.xml"), bigZefania(60));
    const std::string link = linkToDatabase(*this);
    for (const std::string& name : {database_, link}) {
        SCOPED_TRACE(name);
        // The file is removed and rebuilt each pass so that bible_hindi's pages come first and
        // bible's last. fillSql's DROP TABLE IF EXISTS leaves nothing of SetUp's tables.
        QFile::remove(db());
        exec(database_, fillSql("bible_hindi", 2500).c_str());
        exec(database_, fillSql("bible", 500).c_str());
        const QByteArray before = fileHash(database_);
        const qint64 original = sizeOf(database_);

        const ImportResult result
            = runImport({{q(name), "bible", q(path("big.xml"))}, {}, fileSizeLimit(original - 16384), {}});
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, 1);
        // The journal is beside the file itself, not beside a link to it.
        const QString journal = db() + QStringLiteral("-journal");
        // The whole of stderr is compared. %1 is the name as given, path or link. %2 is the
        // journal beside the real file.
        EXPECT_EQ(result.err,
                  QStringLiteral("pustakora-import: %1: disk I/O error\n"
                                 "%1 could not be put back yet (disk I/O error). What it held before is kept in "
                                 "%2: do not delete that file. Once the file can be written again (room on the "
                                 "disk), run pustakora-import on it again: before it writes anything, it puts the "
                                 "file back as it was.\n")
                      .arg(q(name), journal));
        EXPECT_TRUE(QFile::exists(journal));

        // What the message says repairs it: a run on the file, even one that fails on its source.
        const ImportResult repair = runImport({q(name), "bible", "NoSuchModule"});
        EXPECT_TRUE(repair.err.endsWith(nothingChanged)) << repair.err.toStdString();
        EXPECT_EQ(fileHash(database_), before);
        EXPECT_EQ(leftBeside(database_), QStringList());
        EXPECT_EQ(leftBeside(link), QStringList());
    }
}

// A small filesystem of its own, where the test may mount one (root, or CAP_SYS_ADMIN).
class SmallFilesystem {
public:
    // The size option caps the tmpfs at `bytes`. Without the privilege the mount fails, and
    // errno's text is kept for whyNot().
    explicit SmallFilesystem(qint64 bytes)
    {
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (!mounted_)
            error_ = std::strerror(errno);
    }
    // MNT_DETACH unmounts lazily, so the unmount goes through even if a file in it is still open.
    ~SmallFilesystem()
    {
        if (mounted_)
            ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    // Copying is deleted because each copy's destructor would unmount the same folder.
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool mounted() const { return mounted_; }
    std::string whyNot() const
    {
        return "cannot mount a small tmpfs here (" + error_ + "); that needs root or CAP_SYS_ADMIN";
    }
    std::string file(const std::string& name) const { return dir_.file(name); }
    qint64 freeBytes() const
    {
        // statvfs's result is not checked. If the call fails, the zeroed struct makes the free
        // space 0.
        struct statvfs info {};
        statvfs(dir_.path().c_str(), &info);
        // f_bavail counts the blocks that unprivileged writers may use, in units of f_frsize.
        return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
    }

private:
    TempDir dir_; // removed after the unmount
    bool mounted_ = false;
    std::string error_;
};

TEST_F(ImportSafety, AFullFilesystemLeavesTheFileAsItWasAndItsSpaceFree)
{
    // 320 KB: the file of about 230 KB fits, but the 340 KB the new table needs does not.
    SmallFilesystem disk(320 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    // From here on expectUnchanged checks the file on the small filesystem. SetUp's file stays in
    // the temp folder.
    database_ = disk.file("holybible test.db");
    exec(database_, fillSql("bible", 2500).c_str()); // some 230 KB
    exec(database_, fillSql("bible_hindi", 1).c_str());
    writeFile(path("big.xml"), bigZefania(60)); // needs some 340 KB
    const QByteArray before = fileHash(database_);
    // Free space is measured before the run. If it is equal afterwards, no journal was left and
    // the file did not grow.
    const qint64 free = disk.freeBytes();

    const ImportResult result = runImport({db(), "bible", q(path("big.xml"))});
    expectUnchanged(result, before,
                    "^pustakora-import: " + QRegularExpression::escape(db())
                        + ": database or disk is full\\nNothing was changed\\.\\n$");
    EXPECT_EQ(disk.freeBytes(), free);
}

TEST_F(ImportSafety, FreeSpaceThatAFullFilesystemKeepsIsReportedAndTheImportStands)
{
    // Replacing a table of half the file by two verses frees half of it; compacting the file
    // needs room for a journal of the half that stays, which this filesystem does not have.
    SmallFilesystem disk(560 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    database_ = disk.file("holybible test.db");
    exec(database_, fillSql("bible_hindi", 2500).c_str());
    exec(database_, fillSql("bible", 2500).c_str());
    const qint64 original = sizeOf(database_);
    // Worked: more than 16 KB free lets the two-verse table be written. Less than a third of the
    // file free leaves no room for the journal that compacting half the file would need.
    ASSERT_GT(disk.freeBytes(), 16384);
    ASSERT_LT(disk.freeBytes(), original / 3);

    const ImportResult result = runImport({db(), "bible", q(path("good.osis.xml"))});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("wrote bible to"))) << result.out.toStdString();
    // The MB figure is matched as 0 point one digit, and the note must be the last line of stderr.
    EXPECT_TRUE(result.err.contains(QRegularExpression(
        "pustakora-import: note: the tables are written, but the 0\\.\\d MB of free space in "
        + QRegularExpression::escape(db())
        + " could not be given back \\(database or disk is full\\); the next import into it tries again\\n$")))
        << result.err.toStdString();
    EXPECT_EQ(readRows(database_, "bible"), goodRows);
    // The kept table is whole: all 2500 rows of bible_hindi.
    EXPECT_EQ(countRows(database_, "bible_hindi"), 2500);
    // An unchanged size shows that the freed pages were kept in the file, not given back.
    EXPECT_EQ(sizeOf(database_), original);
    EXPECT_EQ(leftBeside(database_), QStringList());
}

// Starts an import of twelve large tables and sends `signal` once it is writing one.
ImportResult signalledImport(ImportSafety& t, int signal)
{
    // Worked: 600 chapters × 50 verses = 30,000 verses, about 3 MB of XML, imported once per
    // table.
    writeFile(t.path("big.xml"), bigZefania(600)); // 30,000 verses, written into 12 tables
    QByteArray map;
    // Twelve lines of the map, one per table, each naming the same source. This keeps the import
    // writing for long enough to be caught in the middle.
    for (const char* table :
         {"bible", "bible_hindi", "bible_china", "bible_french", "bible_italia", "bible_belanda", "bible_jerman",
          "bible_spanyol", "bible_portugis", "bible_vietnam", "bible_rusia", "bible_arab"})
        map += QByteArray(table) + " big.xml\n";
    writeFile(t.path("big.map"), map);

    bool sawJournal = false;
    const QString journal = t.db() + QStringLiteral("-journal");
    ImportRun run{{"--map", t.q(t.path("big.map")), t.db()}, {}, {}, {}};
    // Runs in the test process once the child has started. It polls every 2 ms for up to 60 s and
    // sends the signal even if no journal appears, in which case sawJournal stays false and the
    // test fails.
    run.whileRunning = [&](qint64 pid) {
        // The journal appears with the first page the import changes: it is writing a table now.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!QFile::exists(journal) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        sawJournal = QFile::exists(journal);
        ::kill(static_cast<pid_t>(pid), signal);
    };
    const ImportResult result = runImport(run);
    EXPECT_TRUE(sawJournal);
    return result;
}

TEST_F(ImportSafety, AnInterruptHalfWayThroughATableLeavesTheFileAsItWas)
{
    const QByteArray before = fileHash(database_);
    const ImportResult result = signalledImport(*this, SIGINT);
    // Worked: 130 is 128 + 2, the number of SIGINT, and the one line on stderr must be exactly
    // this message.
    expectUnchanged(result, before, "^pustakora-import: interrupted; nothing was changed\\.\\n$", 130);
}

TEST_F(ImportSafety, AfterAKillTheNextOpenPutsTheFileBack)
{
    const QByteArray before = fileHash(database_);
    const ImportResult result = signalledImport(*this, SIGKILL);
    // A SIGKILL cannot be caught, so the run is reported as crashed and no cleanup of the importer
    // ran.
    EXPECT_TRUE(result.crashed);
    // Nothing could clean up: the journal stays until the next open plays it back. The reading
    // window's first lookup is such an open.
    EXPECT_TRUE(QFile::exists(db() + QStringLiteral("-journal")));
    {
        // The reader's first query is the open that finds the hot journal and plays it back before
        // reading.
        store::Connection reader(database_, store::LockingMode::Exclusive);
        store::Query query(reader);
        query.setStatement(store::verseSearchStatement("bible", store::PassageRequest{}));
        query.open();
        // Every row is stepped through so the count covers the whole table: both of SetUp's rows,
        // none of the import's.
        while (!query.eof())
            query.next();
        EXPECT_EQ(query.recordCount(), 2);
    }
    EXPECT_EQ(fileHash(database_), before);
    // In exclusive locking mode the played-back journal is emptied, not deleted.
    EXPECT_FALSE(hotJournal(database_));
    // countRows opens the file again. Since the journal is no longer hot, this open finds the two
    // rows as they are.
    EXPECT_EQ(countRows(database_, "bible"), 2);
}

TEST_F(ImportSafety, AFileInWalModeStaysInWalModeWhateverHappens)
{
    exec(database_, "PRAGMA journal_mode=WAL");
    // Header bytes 18 and 19 must both read 2 once the mode is WAL.
    ASSERT_EQ(journalModeBytes(database_), QByteArray("\x02\x02"));
    // 40 chapters, 2000 verses: enough to pass the 96 KB limit below.
    writeFile(path("big.xml"), bigZefania(40));
    const struct {
        const char* name;
        QStringList arguments;
        std::function<void()> childSetup;
        int exitCode;
    } cases[] = {
        {"a source that fails", {db(), "bible", "NoSuchModule"}, {}, 1},
        // Inside the WAL, past the first pages of the new table.
        {"a file size limit", {db(), "bible", q(path("big.xml"))}, fileSizeLimit(96 * 1024), 1},
        {"a good import", {db(), "bible", q(path("good.osis.xml"))}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = fileHash(database_);
        const ImportResult result = runImport({c.arguments, {}, c.childSetup, {}});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        // Only the failing cases must keep the hash. The good import changes bible on purpose.
        if (c.exitCode != 0) {
            EXPECT_TRUE(result.err.endsWith(nothingChanged)) << result.err.toStdString();
            EXPECT_EQ(fileHash(database_), before);
        }
        // All three cases, the good one too, must leave the header in WAL mode and no -wal or -shm
        // beside it.
        EXPECT_EQ(journalModeBytes(database_), QByteArray("\x02\x02"));
        EXPECT_EQ(leftBeside(database_), QStringList());
    }
    // After the last case, bible holds what good.osis.xml gives.
    EXPECT_EQ(readRows(database_, "bible"), goodRows);
}

// Commits survive a power cut: FULL with a rollback journal, NORMAL in WAL mode; the reading
// windows' own settings (synchronous off) are not the importer's. In WAL mode the writer holds
// the file alone, with its WAL index in memory, so it leaves no -shm.
TEST_F(ImportSafety, TheWriterCommitsDurablyBehindTheDefencesInTheFilesOwnJournalMode)
{
    const struct {
        const char* name;
        const char* prepare;
        const char* synchronous;
        const char* journalMode;
        const char* lockingMode;
    } cases[] = {
        {"rollback journal", "PRAGMA journal_mode=DELETE", "2", "delete", "normal"},
        {"WAL", "PRAGMA journal_mode=WAL", "1", "wal", "exclusive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is switched before each writer opens. The previous case's writer was destroyed
        // at the end of its pass, so no connection holds the file then.
        exec(database_, c.prepare);
        import::EditionWriter writer(db());
        // The settings are read after begin(), while the writer has its transaction open.
        writer.begin();
        const std::map<std::string, std::string> expected{
            {"defensive", "1"},
            {"trusted_schema", "0"},
            {"load_extension", "0"},
            {"cell_size_check", "1"},
            {"cache_size", "10000"},
            {"locking_mode", c.lockingMode},
            {"synchronous", c.synchronous},
            {"journal_mode", c.journalMode},
            {"foreign_keys", "0"},
        };
        EXPECT_EQ(connectionSettings(writer.handle()), expected);
    }
}

TEST_F(ImportSafety, CraftedFilesAreRefusedClearlyOrWrittenWithoutHarm)
{
    const struct {
        const char* name;
        void (*make)(const std::string&);
        const char* message; // a regular expression; empty: the import goes through
    } cases[] = {
        {"a table that is a view calling a function", crafted::viewCallingAFunction,
         ": bible is a view there, not a table; pustakora-import replaces only tables\\nNothing was changed\\.\\n$"},
        {"a corrupt page", crafted::corruptPage,
         " is damaged \\(.+\\); pustakora-import writes only into a sound scripture file\\nNothing was changed\\.\\n$"},
        {"a table name that belongs to an index",
         [](const std::string& file) {
             crafted::execOn(file, std::string(crafted::hindiTable)
                                       + "CREATE TABLE verses (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT);"
                                         "CREATE INDEX bible ON verses (Book);");
         },
         ": bible is an index there, not a table; pustakora-import replaces only tables\\nNothing was changed\\.\\n$"},
        {"a trigger on another table", crafted::triggerOnAnotherTable, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each crafted file is built fresh at the fixture's path, with nothing of SetUp's file
        // left.
        QFile::remove(db());
        c.make(database_);
        const QByteArray before = fileHash(database_);
        const ImportResult result = runImport({db(), "bible", q(path("good.osis.xml"))});
        EXPECT_FALSE(result.crashed);
        // An empty message means the import must succeed. Any other message is appended to the
        // escaped path, anchored at both ends.
        if (*c.message) {
            expectUnchanged(result, before,
                            "^pustakora-import: " + QRegularExpression::escape(db()) + QString::fromUtf8(c.message));
            continue;
        }
        // Only the trigger case gets here. It must import normally and touch no other table.
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(readRows(database_, "bible"), goodRows);
        // Dropping the old table set off no cascade and so no trigger.
        EXPECT_EQ(countRows(database_, "bible_hindi"), 1);
        EXPECT_EQ(countRows(database_, "notes"), 1);
    }
}

TEST_F(ImportSafety, TenSmallImportsAfterALargeTableLeaveTheFileSmall)
{
    // Worked: 620 × 50 = 31,000 verses, the same number of rows as the two fillSql-made cases.
    writeFile(path("large.xml"), bigZefania(620)); // 31,000 verses
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        QByteArray journalMode;
    } cases[] = {
        {"a file made without auto-vacuum",
         [](const std::string& file) {
             exec(file, fillSql("bible", 31000).c_str());
             exec(file, fillSql("bible_hindi", 1).c_str());
         },
         QByteArray("\x01\x01")},
        {"the same in WAL mode",
         [](const std::string& file) {
             exec(file, "PRAGMA journal_mode=WAL");
             exec(file, fillSql("bible", 31000).c_str());
             exec(file, fillSql("bible_hindi", 1).c_str());
         },
         QByteArray("\x02\x02")},
        {"a file pustakora-import made",
         [this](const std::string& file) {
             // The third file is made by the importer itself. A failed ASSERT here ends only this
             // lambda, and the size check below then catches the missing file.
             ASSERT_EQ(runImport({q(file), "bible", q(path("large.xml"))}).exitCode, 0);
             exec(file, fillSql("bible_hindi", 1).c_str());
         },
         QByteArray("\x01\x01")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name doubles as the file name, so each case has its own file in the test's
        // folder.
        const std::string file = path(c.name);
        c.make(file);
        // Worked: 31,000 rows of some 90 bytes is about 2.8 MB, over the 2 MB floor.
        ASSERT_GT(sizeOf(file), 2 * 1024 * 1024);
        for (int i = 0; i < 10; ++i) {
            const ImportResult result = runImport({q(file), "bible", q(path("good.osis.xml"))});
            ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
            // A "note:" would mean that free space could not be given back. With room on the disk,
            // none of the ten runs may print one.
            EXPECT_FALSE(result.err.contains(QStringLiteral("note:"))) << result.err.toStdString();
        }
        // Under 32 KB after ten two-verse imports: the pages of the 31,000-row table have been
        // given back, whichever journal mode the file has.
        EXPECT_LT(sizeOf(file), 32 * 1024);
        // The file keeps its own mode: 1 and 1 for a rollback journal, 2 and 2 for WAL.
        EXPECT_EQ(journalModeBytes(file), c.journalMode);
        EXPECT_EQ(leftBeside(file), QStringList());
        EXPECT_EQ(readRows(file, "bible"), goodRows);
        EXPECT_EQ(countRows(file, "bible_hindi"), 1);
    }
}

// The file as it is and what lies beside it: a failed run that says "Nothing was changed." must
// leave all of it as it found it.
QByteArray fileAndBeside(const std::string& database)
{
    // fileHash gives "absent" for a missing file, so a side file that appears or vanishes changes
    // the result as much as changed bytes do.
    QByteArray all = fileHash(database);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        all += ' ' + QByteArray(suffix) + '=' + fileHash(database + suffix);
    return all;
}

TEST_F(ImportSafety, AnEmptyOrZeroedJournalIsNoChangeLeftBehind)
{
    // SQLite plays back a journal only when its first byte is not zero: an empty one (a kill just
    // as the journal appeared) or a zeroed one (the reading program's, played back) holds nothing.
    const struct {
        const char* name;
        QByteArray journal;
    } cases[] = {
        {"an empty journal", QByteArray()},
        {"a journal with a zeroed header", QByteArray(512, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal is written before `before` is taken, so the comparison expects it to stay as
        // it is.
        writeFile(database_ + "-journal", c.journal);
        const QByteArray before = fileAndBeside(database_);
        // Two runs: the second finds whatever the first left, and both must leave the file and
        // every side file byte for byte the same.
        for (int run = 0; run < 2; ++run) {
            const ImportResult result = runImport({db(), "bible", "NoSuchModule"});
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_TRUE(result.err.endsWith(nothingChanged)) << result.err.toStdString();
            EXPECT_EQ(fileAndBeside(database_), before);
        }
    }
    // A good run may then remove the journal. Afterwards nothing is left beside the file.
    const ImportResult result = runImport({db(), "bible", q(path("good.osis.xml"))});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(readRows(database_, "bible"), goodRows);
    EXPECT_EQ(leftBeside(database_), QStringList());
}

TEST_F(ImportSafety, AfterAKillAndTheReadersPlaybackAFailedRunChangesNothing)
{
    const QByteArray before = fileHash(database_);
    EXPECT_TRUE(signalledImport(*this, SIGKILL).crashed);
    {
        // The reader's open plays the journal back. In exclusive mode the journal file stays
        // there, zeroed.
        store::Connection reader(database_, store::LockingMode::Exclusive);
        store::Query query(reader);
        query.setStatement(store::verseSearchStatement("bible", store::PassageRequest{}));
        query.open();
    }
    ASSERT_EQ(fileHash(database_), before);
    // Only the journal's presence is asserted here, so the failed run below starts with a
    // played-back journal beside the file.
    ASSERT_TRUE(QFile::exists(db() + QStringLiteral("-journal")));
    // The source does not exist. The run must see that the journal holds nothing to put back and
    // leave the file alone.
    const ImportResult result = runImport({db(), "bible", "NoSuchModule"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.endsWith(nothingChanged)) << result.err.toStdString();
    EXPECT_EQ(fileHash(database_), before);
}

TEST_F(ImportSafety, ALinkToAFileNotYetThereIsKeptAndNothingIsLeftAtItsTarget)
{
    QDir().mkpath(q(path("elsewhere")));
    const std::string link = path("elsewhere/new.db");
    // The link points to ../made.db, which does not exist yet, so the link dangles.
    ASSERT_TRUE(QFile::link(QStringLiteral("../made.db"), q(link)));
    const ImportResult failed = runImport({q(link), "bible", "NoSuchModule"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.endsWith(nothingChanged)) << failed.err.toStdString();
    EXPECT_TRUE(QFileInfo(q(link)).isSymLink());
    // Nothing named made.db, or any side file of it, may appear at the link's target after the
    // failed run.
    EXPECT_EQ(QDir(q(dir_.path())).entryList({"made.db*"}, QDir::Files | QDir::System), QStringList());
    // The folder holds only the link itself, with no journal beside it.
    EXPECT_EQ(QDir(q(path("elsewhere"))).entryList(QDir::Files | QDir::System), QStringList{"new.db"});

    // The same link then takes a good import: the file is made at its target.
    const ImportResult made = runImport({q(link), "bible", q(path("good.osis.xml"))});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(QFileInfo(q(link)).isSymLink());
    EXPECT_EQ(readRows(path("made.db"), "bible"), goodRows);
}

TEST_F(ImportSafety, AFileInWalModeWithLittleRoomLeavesNothingBesideIt)
{
    // Less room than the 32 KB of a -shm file, more than the file and its first WAL pages.
    writeFile(path("big.xml"), bigZefania(40));
    // One 256 KB filesystem is made for both cases. Without the privilege, only the second case is
    // left out.
    SmallFilesystem disk(256 * 1024);
    const struct {
        const char* name;
        bool onSmallDisk;
        std::function<void()> childSetup;
    } cases[] = {
        {"a file size limit", false, fileSizeLimit(24 * 1024)},
        {"a nearly full filesystem", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onSmallDisk) {
            // Unlike the GTEST_SKIP in other tests, only this case is dropped, and the reason is
            // printed to stderr.
            if (!disk.mounted()) {
                std::cerr << disk.whyNot() << '\n';
                continue;
            }
            database_ = disk.file("holybible test.db");
        }
        // IF NOT EXISTS because SetUp's file, used in the first case, already has bible. The file
        // on the small disk starts empty.
        exec(database_, "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS bible (Book TEXT, Chapter INTEGER, "
                        "Versecount INTEGER, verse TEXT)");
        if (c.onSmallDisk) {
            // Fill the filesystem up to 24 KB.
            writeFile(disk.file("filler"), QByteArray(disk.freeBytes() - 24 * 1024, 'x'));
            ASSERT_LT(disk.freeBytes(), 32 * 1024);
        }
        const QByteArray before = fileHash(database_);
        const ImportResult result = runImport({{db(), "bible", q(path("big.xml"))}, {}, c.childSetup, {}});
        expectUnchanged(result, before,
                        "^pustakora-import: " + QRegularExpression::escape(db())
                            + ": (database or disk is full|disk I/O error)\\nNothing was changed\\.\\n$");
        // Even after a failure from lack of room, the header must still say WAL.
        EXPECT_EQ(journalModeBytes(database_), QByteArray("\x02\x02"));
    }
}

// Leaves what `sql` writes into `database` in its -wal only, as a killed program would: the
// connection closes without copying it into the file.
void leaveInWal(const std::string& database, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    // Set before the statements run, so that sqlite3_close does not checkpoint them into the file
    // and does not remove the -wal.
    ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(ImportSafety, AWalLeftByAnotherFileIsRefusedAndNothingIsPlayedIn)
{
    // Copying a file without its -wal over one that had a -wal leaves the old -wal beside the new
    // file; SQLite would play it in at the first read.
    const struct {
        const char* name;
        const char* fileMode;
        const char* otherFile; // made in WAL mode, its changes left in its -wal
        const char* why;       // a regular expression
    } cases[] = {
        {"a whole other file's -wal, in WAL mode", "PRAGMA journal_mode=WAL",
         "CREATE TABLE notes (note TEXT); INSERT INTO notes VALUES ('catatan')",
         "played back, it takes away the tables bible, bible_hindi"},
        {"the same beside a file with a rollback journal", "PRAGMA journal_mode=DELETE",
         "CREATE TABLE notes (note TEXT); INSERT INTO notes VALUES ('catatan')",
         "played back, it takes away the tables bible, bible_hindi"},
        {"a -wal of pages of another size", "PRAGMA journal_mode=WAL",
         "CREATE TABLE bible (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT);"
         "CREATE TABLE bible_hindi (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT);"
         "INSERT INTO bible VALUES ('Kejadian', 1, 1, 'lain')",
         "its pages are 1024 bytes, the file's 4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture file's own mode for this case: WAL, or a rollback journal.
        exec(database_, c.fileMode);
        const std::string other = path("other.db");
        // other.db and its side files are removed so that each case makes it anew.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(q(other + suffix));
        // page_size must come first: journal_mode=WAL writes the file, and after that its page
        // size stays fixed. Only the case whose reason names 1024 gets 1024-byte pages.
        exec(other,
             std::strstr(c.why, "1024") ? "PRAGMA page_size=1024; PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=WAL");
        leaveInWal(other, c.otherFile);
        QFile::remove(db() + QStringLiteral("-wal"));
        // The copied -wal now lies beside the fixture file as if it were that file's own.
        ASSERT_TRUE(QFile::copy(q(other + "-wal"), db() + QStringLiteral("-wal")));
        // `before` includes the foreign -wal, so a run that removed or played it would change
        // this.
        const QByteArray before = fileAndBeside(database_);

        const ImportResult result = runImport({db(), "bible", q(path("good.osis.xml"))});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QRegularExpression(
            "^pustakora-import: " + QRegularExpression::escape(db()) + ": the " + QRegularExpression::escape(db() + "-wal")
            + " beside it does not belong to it \\(" + c.why
            + "\\); opening the file would play it in, so pustakora-import does not\\. If this file was copied over "
              "another one, that file's -wal was left behind: move it away\\nNothing was changed\\.\\n$")))
            << result.err.toStdString();
        // The -wal is still there and unchanged: the importer neither played it in nor deleted it.
        EXPECT_EQ(fileAndBeside(database_), before);
        // With the -wal removed, reads see only the file itself: SetUp's two bible rows and an
        // empty bible_hindi, nothing from the other file.
        QFile::remove(db() + QStringLiteral("-wal"));
        EXPECT_EQ(countRows(database_, "bible"), 2);
        EXPECT_EQ(countRows(database_, "bible_hindi"), 0);
    }
}

// A -wal that another file left, changed as `damage` says, beside the test's database.
void foreignWal(ImportSafety& t, const std::function<void(QByteArray&)>& damage)
{
    const std::string other = t.path("other.db");
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(t.q(other + suffix));
    exec(other, "PRAGMA journal_mode=WAL");
    // other.db's changes stay in its -wal, unchecked, as a killed program would leave them.
    leaveInWal(other, "CREATE TABLE notes (note TEXT); INSERT INTO notes VALUES ('catatan')");
    QFile file(t.q(other + "-wal"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray wal = file.readAll();
    // `damage` edits the bytes before they become the fixture file's -wal.
    damage(wal);
    writeFile(t.db().toStdString() + "-wal", wal);
}

TEST_F(ImportSafety, AWalThatSQLiteWouldPlayInIsKeptAndOneItWouldNotIsNoHindrance)
{
    // A program killed before its checkpoint leaves its commits in the file's own -wal: the
    // file's newest state, which the import keeps. A -wal whose frames fail their checks holds
    // nothing SQLite would play in, whichever file it came from.
    const struct {
        const char* name;
        std::function<void(ImportSafety&)> prepare;
        qint64 hindiRows;
    } cases[] = {
        {"the file's own committed changes",
         [](ImportSafety& t) {
             // A committed change of the file's own, left in its own -wal. The import must keep
             // it, so bible_hindi ends with 1 row.
             leaveInWal(t.db().toStdString(), "INSERT INTO bible_hindi VALUES ('\xE0\xA4\x89', 1, 1, '\xE0\xA4\x86')");
         },
         1},
        {"another file's -wal cut short inside its first frame",
         [](ImportSafety& t) { foreignWal(t, [](QByteArray& wal) { wal.truncate(32 + 24 + 100); }); }, 0},
        {"another file's -wal whose first frame fails its checksum",
         [](ImportSafety& t) { foreignWal(t, [](QByteArray& wal) { wal[32 + 24 + 200] = wal[32 + 24 + 200] ^ 1; }); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is rebuilt each case, with two empty tables, and then switched to WAL.
        QFile::remove(db());
        exec(database_, "CREATE TABLE bible (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT);"
                        "CREATE TABLE bible_hindi (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT);"
                        "PRAGMA journal_mode=WAL");
        c.prepare(*this);
        // The -wal must hold bytes, or the case would test nothing.
        ASSERT_GT(sizeOf(database_ + "-wal"), 0);
        const ImportResult result = runImport({db(), "bible", q(path("good.osis.xml"))});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // The import ends with no -wal: its contents, where valid, are in the file.
        EXPECT_FALSE(QFile::exists(db() + QStringLiteral("-wal")));
        EXPECT_EQ(readRows(database_, "bible"), goodRows);
        EXPECT_EQ(countRows(database_, "bible_hindi"), c.hindiRows);
        // The -shm left from leaveInWal's connection is removed so it does not carry into the next
        // case.
        QFile::remove(db() + QStringLiteral("-shm")); // the killed program's
    }
}

TEST_F(ImportSafety, AnImportInWalModeEndsWithItsTablesInTheFileItself)
{
    exec(database_, "PRAGMA journal_mode=WAL");
    exec(database_, fillSql("bible_hindi", 2500).c_str());
    writeFile(path("big.xml"), bigZefania(60));
    const qint64 original = sizeOf(database_);

    // Room for the -wal, which holds only the new table, not for the file it is copied into.
    const ImportResult limited
        = runImport({{db(), "bible", q(path("big.xml"))}, {}, fileSizeLimit(original + 128 * 1024), {}});
    EXPECT_EQ(limited.exitCode, 0) << limited.err.toStdString();
    const QString wal = db() + QStringLiteral("-wal");
    EXPECT_TRUE(limited.err.contains(QRegularExpression(
        "^pustakora-import: note: the tables are written into " + QRegularExpression::escape(wal)
        + " but could not be copied into " + QRegularExpression::escape(db())
        + " yet \\((database or disk is full|disk I/O error)\\); keep the two files together \\("
        + QRegularExpression::escape(db()) + " alone is damaged without it\\): the next run of pustakora-import on "
        + QRegularExpression::escape(db()) + " copies them in\\n$")))
        << limited.err.toStdString();
    EXPECT_TRUE(QFile::exists(wal));

    // The next run, even one that fails, copies them in; then the file alone holds them.
    const ImportResult next = runImport({db(), "bible_china", "NoSuchModule"});
    EXPECT_TRUE(next.err.endsWith(nothingChanged)) << next.err.toStdString();
    EXPECT_EQ(leftBeside(database_), QStringList());
    // A copy of the file alone, without side files, proves that the file holds everything.
    const std::string copy = path("copied alone.db");
    ASSERT_TRUE(QFile::copy(db(), q(copy)));
    // Worked: bigZefania(60) is 60 × 50 = 3000 verses, now all in the file itself.
    EXPECT_EQ(countRows(copy, "bible"), 3000);
    EXPECT_EQ(countRows(copy, "bible_hindi"), 2500);

    // Without a limit the import ends with its tables in the file and nothing beside it.
    ASSERT_EQ(runImport({db(), "bible", q(path("good.osis.xml"))}).exitCode, 0);
    EXPECT_EQ(leftBeside(database_), QStringList());
    // QFile::copy does not overwrite, so the old copy is removed first.
    QFile::remove(q(copy));
    ASSERT_TRUE(QFile::copy(db(), q(copy)));
    EXPECT_EQ(readRows(copy, "bible"), goodRows);
}

TEST_F(ImportSafety, DoubleDashEndsTheOptions)
{
    // Once options end at "--", "--NoSuchModule" is taken as the source name and refused as a
    // missing module, not as an unknown option.
    const ImportResult named = runImport({"--", db(), "bible", "--NoSuchModule"});
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_TRUE(named.err.startsWith("pustakora-import: no SWORD module, file or folder named --NoSuchModule ("))
        << named.err.toStdString();

    // --book comes before the database and "--" after it, so positional arguments may come before
    // the "--". Book 1 is named Awal in place of Kejadian.
    const ImportResult good = runImport({"--book", "1", "Awal", db(), "--", "bible", q(path("good.osis.xml"))});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_EQ(readRows(database_, "bible"),
              (std::vector<Row>{{"Awal", 1, 1, "In the beginning."}, {"Awal", 1, 2, "The earth."}}));
}

TEST_F(ImportSafety, ADatabaseNameEndingInASeparatorNamesAFolder)
{
    // The trailing separator names a folder. The run must refuse it and create nothing.
    const ImportResult result = runImport({q(path("made/")), "bible", q(path("good.osis.xml"))});
    EXPECT_EQ(result.err, "pustakora-import: " + q(path("made/"))
                              + " ends in a separator, so it names a folder, not a scripture file\nNothing was changed.\n");
    EXPECT_EQ(result.exitCode, 1);
    // No folder named made may be created, either.
    EXPECT_FALSE(QFileInfo::exists(q(path("made"))));
}

} // namespace
