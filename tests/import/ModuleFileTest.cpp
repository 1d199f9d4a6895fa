// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The Bible apps' module files (e-Sword .bblx, MySword .bbl.mybible, MyBible .SQLite3), made
// here as the apps lay them out: their markup comes down to the same verse text as every other
// format's, they are known by their tables, they are read without a byte written beside them,
// and encrypted or broken ones are refused with a message that says what they are.

#include "ImportRunner.h"

#include "support/TempDir.h"

#include "import/sources/ModuleMarkup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

// Non-ASCII characters as e-Sword's RTF writes them: \uN? with a question mark to skip.
QString rtfEscaped(const char* utf8)
{
    QString out;
    for (const QChar c : QString::fromUtf8(utf8)) {
        // ASCII goes through untouched, so the backslashes and braces of the RTF control words
        // written in the cases stay control words, and only the script text is escaped.
        if (c.unicode() < 128)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(c.unicode()));
    }
    return out;
}

// One verse written in the markup of each of the three apps, and the plain text all three must
// reduce to.
struct MarkupCase {
    const char* name;
    const char* myBible;
    const char* mySword;
    const char* eSword; // non-ASCII is escaped as e-Sword does
    // A null here means the apps are not expected to agree; the test then checks each output
    // against its own text.
    const char* expected;
};

// In the e-Sword strings, a control word such as \nosupersub is followed by two spaces. In RTF the
// first space only ends the control word, so only the second is text, and that is the one space
// the verse keeps.
const MarkupCase markupCases[] = {
    {"Latin: Strong's numbers, a note and added words add no space",
     "In the beginning<S>7225</S> God<S>430</S> created<f>[1]</f> the <i>heavens</i> and the earth.<n>(ada catatan)</n>",
     "In the beginning<WH7225> God<WH430> created<RF>ada catatan<Rf> the <FI>heavens<Fi> and the earth.",
     "In the beginning\\cf6\\super 7225\\cf0\\nosupersub  God\\cf6\\super 430\\cf0\\nosupersub  created the {\\i "
     "heavens} and the earth.",
     "In the beginning God created the heavens and the earth."},
    {"Chinese: no spaces, fullwidth punctuation after a note", "太初有道<S>746</S>，道与神同在<f>注</f>。",
     "太初有道<WG746>，道与神同在<RF>注<Rf>。", "太初有道{\\super 746}，道与神同在。", "太初有道，道与神同在。"},
    {"Devanagari: no space before the danda", "आदि में वचन था<S>3056</S>।", "आदि में वचन था<WG3056>।",
     "आदि में वचन था\\super 3056\\nosupersub ।", "आदि में वचन था।"},
    {"Arabic: a heading, a note and a cross reference mark are left out",
     "<h>الكلمة</h>في البدء كان الكلمة،<n>ملاحظة</n> والكلمة كان عند الله؟",
     "<TS1>الكلمة<Ts>في البدء كان الكلمة،<RF q=a>ملاحظة<Rf> والكلمة كان عند الله؟",
     "{\\qc \\b الكلمة\\par}في البدء كان الكلمة،{\\super\\cf6 (أ)} والكلمة كان عند الله؟",
     "في البدء كان الكلمة، والكلمة كان عند الله؟"},
    {"Greek: Strong's numbers with their morphology", "Ἐν ἀρχῇ<S>1722</S><m>PREP</m> ἦν<S>1510</S><m>V-IAI-3S</m> ὁ λόγος.",
     "Ἐν ἀρχῇ<WG1722><WTPREP> ἦν<WG1510><WTV-IAI-3S> ὁ λόγος.",
     "Ἐν ἀρχῇ{\\cf11\\super G1722 PREP} ἦν{\\cf11\\Super G1510 V-IAI-3S} ὁ λόγος.", "Ἐν ἀρχῇ ἦν ὁ λόγος."},
    {"Hebrew: a paragraph break is a space", "בְּרֵאשִׁית בָּרָא<pb/>אֱלֹהִים", "בְּרֵאשִׁית בָּרָא<CM>אֱלֹהִים", "בְּרֵאשִׁית בָּרָא\\par אֱלֹהִים",
     "בְּרֵאשִׁית בָּרָא אֱלֹהִים"},
    {"Chinese poetry: a line break joins without a space", "耶和华是我的牧者，<br/>我必不至缺乏。",
     "耶和华是我的牧者，<CL>我必不至缺乏。", "耶和华是我的牧者，\\line 我必不至缺乏。", "耶和华是我的牧者，我必不至缺乏。"},
    {"words of Jesus and poetry blocks keep their text", "Ia berkata: <J>Akulah jalan</J><t>dan hidup</t>",
     "Ia berkata: <FR>Akulah jalan<Fr><CL>dan hidup", "Ia berkata: {\\cf15 Akulah jalan}\\line dan hidup",
     "Ia berkata: Akulah jalan dan hidup"},
    {"character references, a lone & and a lone <", "Garam &amp; terang & 3 &lt; 4 < 5", "Garam &amp; terang & 3 &lt; 4 < 5",
     "Garam & terang & 3 < 4 \\{5\\}", nullptr},
    {"a verse of nothing but a note is empty", "<n>hanya catatan</n>", "<RF>hanya catatan<Rf>", "{\\super 1}", ""},
};

// One problem string serves all three reducers, so the message printed when the assert fails is
// whichever reducer wrote it last.
TEST(ModuleMarkup, EveryAppsMarkupGivesTheSameVerseText)
{
    for (const MarkupCase& c : markupCases) {
        SCOPED_TRACE(c.name);
        QString problem;
        const std::optional<QString> myBible = import::myBibleVerseText(QString::fromUtf8(c.myBible), &problem);
        const std::optional<QString> mySword = import::mySwordVerseText(QString::fromUtf8(c.mySword), &problem);
        const std::optional<QString> eSword = import::eSwordVerseText(rtfEscaped(c.eSword), &problem);
        // All three results must be present before any of them is dereferenced below.
        ASSERT_TRUE(myBible && mySword && eSword) << problem.toStdString();
        // The only case with a null expected text is the character-reference one. e-Sword's RTF
        // has no &amp; or &lt; and writes literal braces as \{ and \}, so its text ends in "{5}"
        // where the others end in "< 5".
        if (c.expected) {
            EXPECT_EQ(myBible->toStdString(), c.expected);
            EXPECT_EQ(mySword->toStdString(), c.expected);
            EXPECT_EQ(eSword->toStdString(), c.expected);
        } else {
            EXPECT_EQ(myBible->toStdString(), "Garam & terang & 3 < 4 < 5");
            EXPECT_EQ(mySword->toStdString(), "Garam & terang & 3 < 4 < 5");
            EXPECT_EQ(eSword->toStdString(), "Garam & terang & 3 < 4 {5}");
        }
    }
}

TEST(ModuleMarkup, RtfEscapesAreDecoded)
{
    // \'hh is a Windows-1252 byte; \uN takes one fallback character after it, or \ucN of them.
    const std::optional<QString> text
        = import::eSwordVerseText(u"caf\\'e9 \\'93kata\\'94 {\\uc2\\u8212\\'97\\'97} akhir\\~kata");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QStringLiteral("café “kata” — akhir\u00A0kata"));
}

// The reducer is a plain function pointer, so one table can hold cases for all three formats;
// problem is the exact message each case must produce.
struct BrokenMarkup {
    const char* name;
    std::optional<QString> (*reduce)(QStringView, QString*);
    const char* stored;
    const char* problem;
};

const BrokenMarkup brokenMarkup[] = {
    {"MyBible: a Strong's number never closed", import::myBibleVerseText, "kata<S>123", "<S> is never closed with </S>"},
    {"MyBible: a tag never closed", import::myBibleVerseText, "kata<i", "a tag is never closed with >"},
    {"MySword: a note never closed", import::mySwordVerseText, "kata<RF>catatan", "<RF> is never closed with <Rf>"},
    {"e-Sword: a group closed twice", import::eSwordVerseText, "{kata}}", "a } closes no group"},
    {"e-Sword: a broken hex escape", import::eSwordVerseText, "kata\\'zz", "\\' needs two hex digits"},
};

// Every case must yield no text and must set the problem to exactly the listed message, not just
// some message.
TEST(ModuleMarkup, BrokenMarkupIsRefused)
{
    for (const BrokenMarkup& b : brokenMarkup) {
        SCOPED_TRACE(b.name);
        QString problem;
        EXPECT_FALSE(b.reduce(QString::fromUtf8(b.stored), &problem));
        EXPECT_EQ(problem.toStdString(), b.problem);
    }
}

// A module file made as its app makes it: statements, then rows bound into an INSERT.
using Value = std::variant<std::monostate, int, std::string, QByteArray>;
// One INSERT with numbered parameters, run once for each row, with that row's values bound.
struct TableRows {
    const char* insert;
    std::vector<std::vector<Value>> rows;
};

// Runs the whole schema string through sqlite3_exec, which carries out every statement in it. It
// then prepares a fresh statement for each row, steps it and finalizes it. SQLITE_TRANSIENT makes
// SQLite copy the bound text and blobs, so the temporaries in the callers' rows are enough.
void makeDatabase(const std::string& path, const char* schema, const std::vector<TableRows>& tables)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    for (const TableRows& table : tables) {
        for (const std::vector<Value>& row : table.rows) {
            sqlite3_stmt* statement = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, table.insert, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            for (size_t i = 0; i < row.size(); ++i) {
                // SQLite numbers its parameters from 1, so the row's first value binds to ?1.
                const int n = int(i + 1);
                // A monostate matches none of the branches and leaves its parameter unbound, which
                // SQLite reads as NULL. A row of no values runs the INSERT once with nothing
                // bound.
                if (const int* number = std::get_if<int>(&row[i]))
                    sqlite3_bind_int(statement, n, *number);
                else if (const std::string* text = std::get_if<std::string>(&row[i]))
                    sqlite3_bind_text(statement, n, text->c_str(), int(text->size()), SQLITE_TRANSIENT);
                else if (const QByteArray* blob = std::get_if<QByteArray>(&row[i]))
                    sqlite3_bind_blob(statement, n, blob->constData(), int(blob->size()), SQLITE_TRANSIENT);
            }
            // A row that fails to insert is reported, but the remaining rows are still inserted.
            EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(db);
}

// The unique index means a MyBible file cannot hold the same verse twice. The duplicate-verse
// refusal further down is therefore built with the e-Sword and MySword layout instead.
const char* const myBibleSchema
    = "CREATE TABLE info (name TEXT, value TEXT);"
      "CREATE TABLE books (book_color TEXT, book_number NUMERIC, short_name TEXT, long_name TEXT);"
      "CREATE TABLE verses (book_number INTEGER, chapter INTEGER, verse INTEGER, text TEXT);"
      "CREATE UNIQUE INDEX verses_index ON verses (book_number, chapter, verse);";
// The only index on Bible is not unique, so two rows for one verse can both be stored.
const char* const bibleSchema // e-Sword's and MySword's
    = "CREATE TABLE Details (Title NVARCHAR(255), Abbreviation NVARCHAR(50), Description TEXT, Comments TEXT, "
      "Version TEXT, Language NVARCHAR(50), RightToLeft BOOL, OT BOOL, NT BOOL, Strong BOOL);"
      "CREATE TABLE Bible (Book INT, Chapter INT, Verse INT, Scripture TEXT);"
      "CREATE INDEX BookChapterVerseIndex ON Bible (Book, Chapter, Verse);";

// The same verses in each app's numbering and markup: Genesis 1:1-2, Psalm 23:1, 3 John 1:1 and
// Tobit 1:1, written out of order as some converters do, with introductions under verse 0.
void makeMyBible(const std::string& path)
{
    // MyBible numbering, with the books given in the comment above: 10 for Genesis, 230 for
    // Psalms, 710 for 3 John and 170 for Tobit. The verse-0 row is the chapter introduction, and
    // expectedRows leave both it and Tobit out. The books table names only Genesis and Tobit.
    makeDatabase(path, myBibleSchema,
                 {{"INSERT INTO info VALUES (?1, ?2)",
                   {{std::string("description"), std::string("परीक्षण")}, {std::string("language"), std::string("hi")}}},
                  {"INSERT INTO books VALUES ('#ccccff', ?1, ?2, ?3)",
                   {{10, std::string("उत्प"), std::string("उत्पत्ति")}, {170, std::string("तोब"), std::string("तोबीत")}}},
                  {"INSERT INTO verses VALUES (?1, ?2, ?3, ?4)",
                   {{710, 1, 1, std::string("मैं प्राचीन<S>4245</S>।")},
                    {10, 1, 2, std::string("पृथ्वी<f>✝</f> सूनी थी।")},
                    {10, 1, 1, std::string("<h>सृष्टि</h>आदि में<S>7225</S> परमेश्वर ने सृष्टि की।")},
                    {10, 1, 0, std::string("अध्याय का परिचय")},
                    {170, 1, 1, std::string("तोबीत की कथा।")},
                    {230, 23, 1, std::string("यहोवा मेरा चरवाहा है,<br/>मुझे कुछ घटी न होगी।")}}}});
}

// Every Details value is fixed except Language, which is bound as ?1; Bible receives the given
// rows as they are.
void makeBibleTable(const std::string& path, const char* language, const std::vector<std::vector<Value>>& verses)
{
    makeDatabase(
        path, bibleSchema,
        {{"INSERT INTO Details VALUES ('Uji', 'UJI', 'Modul uji', '', '1.0', ?1, 0, 1, 1, 1)", {{std::string(language)}}},
         {"INSERT INTO Bible VALUES (?1, ?2, ?3, ?4)", verses}});
}

void makeMySword(const std::string& path)
{
    // Here the books are numbered 1 to 66 (1 Genesis, 19 Psalms, 64 3 John), with 67 for Tobit.
    // Chapter 0, verse 0 holds the book introduction.
    makeBibleTable(path, "hi",
                   {{1, 0, 0, std::string("पुस्तक का परिचय")},
                    {1, 1, 1, std::string("<TS>सृष्टि<Ts>आदि में<WH7225> परमेश्वर ने सृष्टि की।")},
                    {1, 1, 2, std::string("पृथ्वी<RF>टिप्पणी<Rf> सूनी थी।")},
                    {19, 23, 1, std::string("यहोवा मेरा चरवाहा है,<CL>मुझे कुछ घटी न होगी।")},
                    {64, 1, 1, std::string("मैं प्राचीन<WG4245>।")},
                    {67, 1, 1, std::string("तोबीत की कथा।")}});
}

void makeESword(const std::string& path)
{
    // Only the Devanagari is escaped by rtfEscaped; the RTF control words stay as written. This
    // module has no introduction row at all.
    auto rtf = [](const char* text) { return rtfEscaped(text).toStdString(); };
    makeBibleTable(path, "hi",
                   {{1, 1, 1, rtf("आदि में\\cf6\\super 7225\\cf0\\nosupersub  परमेश्वर ने सृष्टि की।")},
                    {1, 1, 2, rtf("पृथ्वी{\\super 1} सूनी थी।")},
                    {19, 23, 1, rtf("यहोवा मेरा चरवाहा है,\\line मुझे कुछ घटी न होगी।")},
                    {64, 1, 1, rtf("मैं प्राचीन\\super 4245\\nosupersub ।")},
                    {67, 1, 1, rtf("तोबीत की कथा।")}});
}

// These four rows must come from every module. They are in book order, with headings, Strong's
// numbers and notes removed, the line break turned into a space, and books named in English
// because import() passes --book-names en by default.
const std::vector<Row> expectedRows = {
    {"Genesis", 1, 1, "आदि में परमेश्वर ने सृष्टि की।"},
    {"Genesis", 1, 2, "पृथ्वी सूनी थी।"},
    {"Psalms", 23, 1, "यहोवा मेरा चरवाहा है, मुझे कुछ घटी न होगी।"},
    {"III John", 1, 1, "मैं प्राचीन।"},
};

// Each test gets its own TempDir, and db() names the target database inside it.
class ModuleFileImport : public ::testing::Test {
protected:
    std::string db() const { return dir_.file("scripture.db"); }
    // A caller that passes options replaces the default --book-names en as a whole, so {} means no
    // book-name option at all. The list is taken by value, so the arguments appended here never
    // reach the caller's list.
    ImportResult import(const std::string& source, const char* table = "module",
                        QStringList options = {QStringLiteral("--book-names"), QStringLiteral("en")}) const
    {
        options << QStringLiteral("--any-table") << QString::fromStdString(db()) << QString::fromLatin1(table)
                << QString::fromStdString(source);
        return runImport(options);
    }

    TempDir dir_;
};

// The three .db names give no hint of the format, so a renamed module must be recognised by what
// the file holds, the same as one with its app's own name.
TEST_F(ModuleFileImport, EachAppsModuleGivesTheSameRowsWhateverItIsNamed)
{
    QDir().mkpath(QString::fromStdString(dir_.file("modules")));
    const struct {
        const char* name;
        void (*make)(const std::string&);
    } modules[] = {
        {"hindi.SQLite3", makeMyBible},       {"hindi.bbl.mybible", makeMySword},  {"hindi.bblx", makeESword},
        {"without-its-name.db", makeMyBible}, {"renamed-mysword.db", makeMySword}, {"renamed-esword.db", makeESword},
    };
    for (const auto& m : modules) {
        SCOPED_TRACE(m.name);
        const std::string path = dir_.file(std::string("modules/") + m.name);
        m.make(path);
        const ImportResult result = import(path);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(readRows(db(), "module"), expectedRows);
        // Genesis 1:1–2, Psalm 23:1 and 3 John 1:1 make 4 rows in 3 books (Genesis, Psalms, 3
        // John) and 3 chapters (Genesis 1, Psalm 23, 3 John 1).
        EXPECT_TRUE(result.out.contains(QStringLiteral(": 4 rows, 3 books, 3 chapters in "))) << result.out.toStdString();
    }
}

// With --all-books, Tobit is added to the four expected rows but the verse-0 introduction is still
// left out, which gives 5 rows.
TEST_F(ModuleFileImport, BooksOutsideThe66KeepTheModulesOwnName)
{
    const std::string path = dir_.file("hindi.SQLite3");
    makeMyBible(path);
    const ImportResult result
        = import(path, "module", {QStringLiteral("--all-books"), QStringLiteral("--book-names"), QStringLiteral("en")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const std::vector<Row> rows = readRows(db(), "module");
    // Genesis' two verses come first, so index 2 puts Tobit ahead of Psalms. It is named by the
    // module's own long_name even though English names were asked for.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2], Row("तोबीत", 1, 1, "तोबीत की कथा।"));
}

// The test switches the file into WAL mode and leaves it readable only. It records the folder's
// file names (hidden ones included) and the file's hash, then requires both to be unchanged after
// the import.
TEST_F(ModuleFileImport, AModuleIsReadWithoutAByteWrittenBesideIt)
{
    const QString folder = QString::fromStdString(dir_.file("modules"));
    QDir().mkpath(folder);
    const std::string path = dir_.file("modules/hindi.SQLite3");
    makeMyBible(path);
    // In WAL mode, as a module copied from a phone may be: SQLite would make a -shm to read it.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // The journal mode is written into the database file itself, so it stays in effect after this
    // connection closes.
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::ReadGroup));
    // Joining the names into one string makes any new -shm, -wal or other file beside the module
    // change the comparison.
    const std::string before = QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
    const QByteArray hash = fileHash(path);

    const ImportResult result = import(path);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(readRows(db(), "module"), expectedRows);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), before);
    EXPECT_EQ(fileHash(path), hash);
    QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner);
}

struct Refusal {
    const char* name;
    const char* file;
    std::function<void(const std::string&)> make;
    const char* message;
};

TEST_F(ModuleFileImport, EncryptedAndBrokenModulesAreRefusedAndNothingIsWritten)
{
    // Each case builds its own file under a distinct name. The import must exit with 1, its stderr
    // must contain the message, and the target database must not have been created.
    const Refusal refusals[] = {
        {"MyBible encrypted as a whole", "locked.SQLite3",
         [](const std::string& path) { writeFile(path, QByteArray(4096, '\x5A').prepend("\x8F\x13\xC4")); },
         "locked.SQLite3 is not an SQLite database, as a MyBible module is: the program it comes from has encrypted "
         "it, or it is damaged"},
        {"e-Sword verses stored as encrypted bytes", "locked.bblx",
         [](const std::string& path) {
             // The verse is bound as a blob, so the column holds binary data, not text.
             makeBibleTable(path, "en", {{1, 1, 1, QByteArray("\x01\x9C\xFE\x00\x42", 5)}});
         },
         "locked.bblx: book 1, 1:1: the verse is stored as binary data, not text: the program it comes from has "
         "encrypted the module"},
        {"a database that is no Bible module", "notes.SQLite3",
         [](const std::string& path) { makeDatabase(path, "CREATE TABLE notes (id INTEGER, text TEXT);", {}); },
         "notes.SQLite3 is an SQLite database but no Bible module of e-Sword, MySword or MyBible"},
        {"text that is not UTF-8", "latin1.bbl.mybible",
         [](const std::string& path) {
             // A lone 0xF6 byte followed by "p" is not valid UTF-8.
             makeBibleTable(path, "de", {{1, 1, 1, std::string("Sch\xF6pfung")}});
         },
         "latin1.bbl.mybible: book 1, 1:1: the verse is not UTF-8 text"},
        {"broken markup, with its verse", "broken.SQLite3",
         [](const std::string& path) {
             // The file has only MyBible's tables and a single verse, with no info or books rows.
             // The message still names the book by MyBible's number, 10.
             makeDatabase(path, myBibleSchema,
                          {{"INSERT INTO verses VALUES (?1, ?2, ?3, ?4)", {{10, 1, 1, std::string("a<S>7225")}}}});
         },
         "broken.SQLite3: book 10, 1:1: <S> is never closed with </S>"},
        {"a verse twice", "twice.bbl.mybible",
         [](const std::string& path) {
             // Both rows are stored because this layout's index is not unique. The refusal names
             // the verse as Gen 1:1 rather than by the module's book number.
             makeBibleTable(path, "id", {{1, 1, 1, std::string("satu")}, {1, 1, 1, std::string("dua")}});
         },
         "Gen 1:1 appears twice"},
        // Over a verse's bound: refused before the row is made UTF-16, or once its markup is gone.
        {"a runaway verse", "runaway.SQLite3",
         [](const std::string& path) {
             // The first verse is well within the bound; the 2 MiB second verse is refused, and
             // the message names it as 1:2.
             makeDatabase(path, myBibleSchema,
                          {{"INSERT INTO verses VALUES (?1, ?2, ?3, ?4)",
                            {{10, 1, 1, std::string("आदि")}, {10, 1, 2, std::string(2 * 1024 * 1024, 'a')}}}});
         },
         "runaway.SQLite3: book 10, 1:2: the verse holds more than 1 MB of text; a verse holds at most 1 MB"},
        {"a verse over the bound in Devanagari pieces", "pieces.bbl.mybible",
         [](const std::string& path) {
             // Each क takes 3 bytes in UTF-8, so each stretch is 600,000 bytes. Neither stretch
             // alone reaches 1 MB, but together they make 1,200,000 bytes, plus the 4 bytes of the
             // <CL> that joins them.
             std::string verse;
             for (int i = 0; i < 2; ++i) // two stretches of 200,000 letters, 600,000 bytes each
                 for (int k = 0; k < 200000; ++k)
                     verse += i == 0 || k > 0 ? "क" : "<CL>क";
             makeBibleTable(path, "hi", {{1, 1, 1, verse}});
         },
         "pieces.bbl.mybible: book 1, 1:1: Gen 1:1 holds more than 1 MB of text"},
        {"changes waiting in a -wal", "waiting.SQLite3",
         [](const std::string& path) {
             // A complete module with a non-empty -wal beside it has to be refused as holding
             // unwritten changes, not read.
             makeMyBible(path);
             writeFile(path + "-wal", QByteArray(64, '\x01'));
         },
         "waiting.SQLite3 has changes not yet written into it"},
        {"a write left unfinished, with its -journal", "unfinished.bblx",
         [](const std::string& path) {
             // A -journal beside the file has to be refused in the same way.
             makeESword(path);
             writeFile(path + "-journal", QByteArray(512, '\x02'));
         },
         "unfinished.bblx has an unfinished write beside it"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const std::string path = dir_.file(r.file);
        r.make(path);
        const ImportResult result = import(path);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(r.message))) << result.err.toStdString();
        // fileHash has to report the target as "absent": a refused module leaves no database
        // behind.
        EXPECT_EQ(fileHash(db()), "absent");
    }
}

} // namespace

namespace {

// A Hindi MyBible module whose books table names its books, all of them or all but 3 John.
void makeNamedHindiModule(const std::string& path, bool namesThirdJohn)
{
    // The books table names Genesis, Psalms and Tobit, and 3 John only when asked. There are
    // verses only for Genesis, Psalms and 3 John, so Tobit is named but never read.
    std::vector<std::vector<Value>> books = {{10, std::string("उत्प"), std::string("उत्पत्ति")},
                                             {230, std::string("भज"), std::string("भजन संहिता")},
                                             {170, std::string("तोब"), std::string("तोबीत")}};
    if (namesThirdJohn)
        books.push_back({710, std::string("3यूह"), std::string("3 यूहन्ना")});
    makeDatabase(path, myBibleSchema,
                 {{"INSERT INTO info VALUES ('language', 'hi')", {{}}},
                  {"INSERT INTO books VALUES ('#ccccff', ?1, ?2, ?3)", books},
                  {"INSERT INTO verses VALUES (?1, ?2, ?3, ?4)",
                   {{10, 1, 1, std::string("आदि में।")},
                    {230, 23, 1, std::string("यहोवा मेरा चरवाहा है।")},
                    {710, 1, 1, std::string("मैं प्राचीन।")}}}});
}

// These cases pass no --book-names unless they list it. Tables named bible_hindi or own_table then
// take the module's own Hindi names. A book the module does not name falls back to English, and a
// note naming the language, hi, is printed.
TEST_F(ModuleFileImport, TheModulesOwnBookNamesServeATableOfItsLanguage)
{
    const struct {
        const char* name;
        const char* table;
        bool namesThirdJohn;
        QStringList options;
        std::vector<std::string> books; // Genesis, Psalms, 3 John as the rows name them
        const char* note;               // what the terminal says, or nullptr for nothing
    } cases[] = {
        {"a Hindi table", "bible_hindi", true, {}, {"उत्पत्ति", "भजन संहिता", "3 यूहन्ना"}, nullptr},
        {"a table of one's own", "own_table", true, {}, {"उत्पत्ति", "भजन संहिता", "3 यूहन्ना"}, nullptr},
        {"names asked for",
         "bible_hindi",
         true,
         {QStringLiteral("--book-names"), QStringLiteral("en")},
         {"Genesis", "Psalms", "III John"},
         nullptr},
        {"a book the module does not name",
         "bible_hindi",
         false,
         {},
         {"उत्पत्ति", "भजन संहिता", "III John"},
         "bible_hindi: SWORD has no book names in the table's language (hi); English names are used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own module file but writes to the same database, and three of the
        // cases write to bible_hindi.
        const std::string path = dir_.file(std::string(c.name) + ".SQLite3");
        makeNamedHindiModule(path, c.namesThirdJohn);
        const ImportResult result = import(path, c.table, c.options);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const std::vector<Row> rows = readRows(db(), c.table);
        ASSERT_EQ(rows.size(), 3u);
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(std::get<0>(rows[i]), c.books[i]);
        // When no note is expected, stderr must contain no "note:" line of any kind.
        if (c.note)
            EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.note))) << result.err.toStdString();
        else
            EXPECT_FALSE(result.err.contains(QLatin1String("note:"))) << result.err.toStdString();
    }

    // A table of another language keeps its own window's names.
    const std::string path = dir_.file("indonesian-table.SQLite3");
    makeNamedHindiModule(path, true);
    // A table named bible takes the Indonesian names, as the comment above says: Genesis becomes
    // "Kejadian", not the module's Hindi name.
    const ImportResult result = import(path, "bible", {});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(std::get<0>(readRows(db(), "bible").front()), "Kejadian");
}

} // namespace
