// Every way an import can fail leaves the scripture file byte for byte as it was: bad input,
// a file held open by the reader, a full disk, an interrupt half-way through a table.

#include "ImportRunner.h"

#include "support/TempDir.h"

#include "store/Connection.h"
#include "store/Query.h"
#include "store/Statements.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <chrono>
#include <functional>
#include <thread>

namespace {

const char* const goodOsis = R"(<?xml version="1.0" encoding="UTF-8"?>
<osis><osisText xml:lang="en"><div type="book" osisID="Gen"><chapter osisID="Gen.1">
<verse osisID="Gen.1.1">In the beginning.</verse>
<verse osisID="Gen.1.2">The earth.</verse>
</chapter></div></osisText></osis>
)";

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
    QByteArray xml = "<XMLBIBLE><BIBLEBOOK bnumber=\"1\">";
    for (int c = 1; c <= chapters; ++c) {
        xml += "<CHAPTER cnumber=\"" + QByteArray::number(c) + "\">";
        for (int v = 1; v <= 50; ++v)
            xml += "<VERS vnumber=\"" + QByteArray::number(v) + "\">Verse " + QByteArray::number(v)
                 + " of chapter " + QByteArray::number(c)
                 + ", long enough to fill pages of the file with text that takes room.</VERS>";
        xml += "</CHAPTER>";
    }
    return xml + "</BIBLEBOOK></XMLBIBLE>";
}

class ImportSafety : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = dir_.file("holybible test.db");
        exec(database_, "CREATE TABLE bible (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT);"
                        "INSERT INTO bible VALUES ('Kejadian', 1, 1, 'Pada mulanya'), ('Kejadian', 1, 2, 'Bumi');"
                        "CREATE TABLE bible_hindi (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT);");
        writeFile(dir_.file("good.osis.xml"), goodOsis);
    }

public:
    std::string path(const char* name) const { return dir_.file(name); }
    QString q(const std::string& s) const { return QString::fromStdString(s); }
    QString db() const { return q(database_); }

protected:

    // The import failed with `message` and the file is as it was, with no journal left behind.
    void expectUnchanged(const ImportResult& result, const QByteArray& before, const QString& message, int exitCode = 1)
    {
        EXPECT_EQ(result.exitCode, exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QRegularExpression(message))) << "stderr: " << result.err.toStdString() << "\nexpected: " << message.toStdString();
        EXPECT_EQ(fileHash(database_), before);
        EXPECT_FALSE(QFile::exists(db() + QStringLiteral("-journal")));
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }

    TempDir dir_;
    std::string database_;
};

struct BadInput {
    const char* name;
    std::function<QStringList(ImportSafety&, const QString& db)> prepare;
    const char* message;   // a regular expression
    int exitCode = 1;
};

void write(const std::string& path, const QByteArray& bytes)
{
    writeFile(path, bytes);
}

const BadInput badInputs[] = {
    {"unknown module", [](ImportSafety&, const QString& db) { return QStringList{db, "bible", "NoSuchModule"}; },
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
         QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XMLBIBLE><BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"1\">\n";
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
         QDir().mkpath(t.q(t.path("empty")));
         return QStringList{db, "bible", t.q(t.path("empty"))};
     },
     "holds no USFM files"},
    {"duplicate verse",
     [](ImportSafety& t, const QString& db) {
         write(t.path("dup.osis.xml"), "<osis><verse osisID=\"Gen.1.1\">a</verse>\n<verse osisID=\"Gen.1.1\">b</verse></osis>");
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
         write(t.path("twice.xml"), "<XMLBIBLE><BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"1\"><VERS vnumber=\"1\">a</VERS></CHAPTER></BIBLEBOOK>\n"
                                     "<BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"2\"><VERS vnumber=\"1\">b</VERS></CHAPTER></BIBLEBOOK></XMLBIBLE>");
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
         return QStringList{"--book-names", t.q(t.path("none/names.txt")), db, "bible", t.q(t.path("good.osis.xml"))};
     },
     "cannot read the book names file .*names\\.txt"},
    {"book list one name short",
     [](ImportSafety& t, const QString& db) {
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
         write(t.path("two.osis.xml"), "<osis><verse osisID=\"Gen.1.1\">a</verse><verse osisID=\"Exod.1.1\">b</verse></osis>");
         return QStringList{"--book", "2", "Kejadian", db, "bible", t.q(t.path("two.osis.xml"))};
     },
     "books Gen and Exod would both be named \"Kejadian\""},
    {"not an edition table",
     [](ImportSafety& t, const QString& db) { return QStringList{db, "Bible", t.q(t.path("good.osis.xml"))}; },
     "Bible is not one of the 26 edition tables"},
    {"a table name that is not a name",
     [](ImportSafety& t, const QString& db) {
         return QStringList{"--any-table", db, "x\"; DROP TABLE bible; --", t.q(t.path("good.osis.xml"))};
     },
     "cannot be a table name"},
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
     [](ImportSafety&, const QString& db) { return QStringList{db, "bible"}; },
     "expected TABLE SOURCE", 2},
    {"unknown option",
     [](ImportSafety&, const QString& db) { return QStringList{"--frobnicate", db, "bible", "x"}; },
     "unknown option --frobnicate", 2},
};

TEST_F(ImportSafety, EveryBadInputIsRefusedWithItsMessageAndTheFileUnchanged)
{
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
    const ImportResult result = runImport({q(fresh), "bible", "NoSuchModule"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(fileHash(fresh), "absent");
    EXPECT_EQ(QDir(q(dir_.path())).entryList({"new.db*"}, QDir::Files), QStringList());

    const ImportResult missingFolder = runImport({q(path("no/such/folder.db")), "bible", q(path("good.osis.xml"))});
    EXPECT_EQ(missingFolder.exitCode, 1);
    EXPECT_TRUE(missingFolder.err.contains("unable to open database file")) << missingFolder.err.toStdString();
}

TEST_F(ImportSafety, NotADatabaseStaysAsItIs)
{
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
    EXPECT_TRUE(result.out.contains("2 rows, 1 books, 1 chapters")) << result.out.toStdString();
}

TEST_F(ImportSafety, AFullDiskLeavesTheFileAsItWas)
{
    writeFile(path("big.xml"), bigZefania(40));   // 2000 verses, some 250 KB of rows
    const QByteArray before = fileHash(database_);
    const qint64 size = QFile(db()).size();
    ImportRun run{{db(), "bible", q(path("big.xml"))}, {}, {}, {}};
    // No file of the process may grow past the database's size plus a few pages.
    run.childSetup = [size] {
        const rlimit limit{static_cast<rlim_t>(size + 16384), static_cast<rlim_t>(size + 16384)};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    const ImportResult result = runImport(run);
    EXPECT_FALSE(result.crashed);
    // A full disk reads "database or disk is full"; a file over the size limit, as an I/O error.
    expectUnchanged(result, before, "ERROR: (database or disk is full|disk I/O error)");
}

TEST_F(ImportSafety, AnInterruptHalfWayThroughATableLeavesTheFileAsItWas)
{
    writeFile(path("big.xml"), bigZefania(600));   // 30,000 verses, written into 12 tables
    QByteArray map;
    for (const char* table : {"bible", "bible_hindi", "bible_china", "bible_french", "bible_italia", "bible_belanda",
                              "bible_jerman", "bible_spanyol", "bible_portugis", "bible_vietnam", "bible_rusia", "bible_arab"})
        map += QByteArray(table) + " big.xml\n";
    writeFile(path("big.map"), map);
    const QByteArray before = fileHash(database_);

    bool sawJournal = false;
    ImportRun run{{"--map", q(path("big.map")), db()}, {}, {}, {}};
    run.whileRunning = [&](qint64 pid) {
        // The journal appears with the first page the import changes: it is writing a table now.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!QFile::exists(db() + QStringLiteral("-journal")) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        sawJournal = QFile::exists(db() + QStringLiteral("-journal"));
        ::kill(static_cast<pid_t>(pid), SIGINT);
    };
    const ImportResult result = runImport(run);
    ASSERT_TRUE(sawJournal);
    expectUnchanged(result, before, "interrupted; nothing was changed", 130);
}

} // namespace
