// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The import holds one book at a time: readers hand each finished book over before they read far
// into the next, the run puts the 66 in canonical order holding back only books that come early,
// and a verse longer than the bound is refused with the file left as it was.

#include "ImportRunner.h"

#include "support/TempDir.h"

#include "import/ScriptureText.h"
#include "import/VerseText.h"
#include "import/run/CanonicalOrder.h"
#include "import/sources/SourceReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The bound the README promises.
constexpr qsizetype oneMegabyte = 1024 * 1024;

// Canon indices used below.
constexpr int genesis = 0, exodus = 1, leviticus = 2, matthew = 39, acts = 43, romans = 44, hebrews = 57, james = 58,
              jude = 64;

import::SourceBook bookOf(int canonIndex, const char* id){
    // Gives the SourceBook the id in both text positions and the single entry {1, 1, "x"}, so
    // cases differ only by canon index and id.
    return {QString::fromLatin1(id), canonIndex, QString::fromLatin1(id), {{1, 1, QStringLiteral("x")}}, {}, false};
}

// arrivals are fed to take in order as (canon index, id). toCome is the forecast passed with every
// take, and nullopt means no forecast. written is the ids in the order the callback got them.
// heldAfterEach is compared with held() after each take.
struct OrderCase {
    const char* what;
    std::vector<std::pair<int, const char*>> arrivals;
    std::optional<std::vector<int>> toCome;
    std::vector<const char*> written;
    std::vector<std::size_t> heldAfterEach; // books held back after each arrival
};

// Lets googletest name a failing case by its label rather than printing the struct's bytes.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.what;
}

class CanonicalOrderCases : public ::testing::TestWithParam<OrderCase> {};

// Every arrival is passed with the same forecast. held() is sampled after each one, so the counts
// show how long a book waited, not only the final order.
TEST_P(CanonicalOrderCases, WritesCanonicallyHoldingOnlyEarlyBooks)
{
    const OrderCase& c = GetParam();
    std::vector<std::string> written;
    import::CanonicalOrder order([&](import::SourceBook&& book) { written.push_back(book.osisId.toStdString());
});
std::vector<std::size_t> held;
for (const auto& [index, id] : c.arrivals) {
    order.take(c.toCome, bookOf(index, id));
    held.push_back(order.held());
}
// finish flushes whatever is still held, in canonical order; afterwards held() must be zero.
order.finish();
EXPECT_EQ(held, c.heldAfterEach);
EXPECT_EQ(written, std::vector<std::string>(c.written.begin(), c.written.end()));
EXPECT_EQ(order.held(), 0u);
}

// Trace of "letters early": Acts is written at once (held 0). James, then Jude, wait while Romans
// (44) and Hebrews (57) are still foreseen (held 1, then 2). Romans is written but the two still
// wait for Hebrews (held 2). Hebrews is written, and then James and Jude follow (held 0).
INSTANTIATE_TEST_SUITE_P(
    Forecasts, CanonicalOrderCases,
    ::testing::Values(OrderCase{"in order, said so",
                                {{genesis, "Gen"}, {exodus, "Exod"}, {matthew, "Matt"}},
                                std::vector<int>{},
                                {"Gen", "Exod", "Matt"},
                                {0, 0, 0}},
                      // The general letters before Romans, as some versifications have them: only they wait.
                      OrderCase{"letters early",
                                {{acts, "Acts"}, {james, "Jas"}, {jude, "Jude"}, {romans, "Rom"}, {hebrews, "Heb"}},
                                std::vector<int>{acts, james, jude, romans, hebrews},
                                {"Acts", "Rom", "Heb", "Jas", "Jude"},
                                {0, 1, 2, 2, 0}},
                      OrderCase{"one book early in a file",
                                {{matthew, "Matt"}, {genesis, "Gen"}, {exodus, "Exod"}},
                                std::vector<int>{matthew, genesis, exodus},
                                {"Gen", "Exod", "Matt"},
                                {1, 1, 0}},
                      // Nothing foreseen: a gap (no Leviticus) holds the rest until the end, in order still.
                      OrderCase{"no forecast",
                                {{genesis, "Gen"}, {exodus, "Exod"}, {matthew, "Matt"}, {leviticus, "Lev"}},
                                std::nullopt,
                                {"Gen", "Exod", "Lev", "Matt"},
                                {0, 0, 1, 1}},
                      // Two books of one index keep the order they came in, as a stable sort keeps them.
                      OrderCase{"one index twice",
                                {{exodus, "Exod"}, {genesis, "GenA"}, {genesis, "GenB"}},
                                std::vector<int>{exodus, genesis, genesis},
                                {"GenA", "GenB", "Exod"},
                                {1, 1, 0}}),
    [](const ::testing::TestParamInfo<OrderCase>& param) {
        // googletest accepts only letters, digits and underscores in parameter names, so "letters
        // early" becomes "letters_early".
        std::string name = param.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Hears the reader's progress and the books handed over, in one list.
class RecordingSink final : public import::BookSink {
public:
    // Records how many books the source still holds at the moment of handover. The reader's
    // progress events go into the same events list, so reads and takes interleave in the order
    // they happened.
    void take(const import::ScriptureText& source, import::SourceBook&& book) override
    {
        events.push_back("take " + book.osisId.toStdString());
        booksStillHeld.push_back(source.books.size());
    }
    std::vector<std::string> events;
    std::vector<std::size_t> booksStillHeld;
};

// With one file, the source path is that file. With several, it is a folder holding them under
// their names.
struct SourceCase {
    const char* what;
    std::vector<std::pair<std::string, QByteArray>> files; // one file: the source itself
    std::vector<std::string> takes;                        // the books handed over, in order
};

const QByteArray zefaniaHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLBIBLE biblename=\"T\">\n"
                               "<INFORMATION><language>hi</language></INFORMATION>\n";
// Wraps text as verse 1 of chapter 1 of the book with Zefania number `number`.
QByteArray zefaniaBook(int number, const char* text)
{
    return "<BIBLEBOOK bnumber=\"" + QByteArray::number(number) + "\"><CHAPTER cnumber=\"1\"><VERS vnumber=\"1\">"
           + QByteArray(text) + "</VERS></CHAPTER></BIBLEBOOK>\n";
}

const QByteArray osisHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osis><osisText xml:lang=\"he\">\n";
// The verse's osisID is the book id followed by ".1.1", so each book holds only its first verse.
QByteArray osisBook(const char* id, const char* text)
{
    return "<div type=\"book\" osisID=\"" + QByteArray(id) + "\"><verse osisID=\"" + QByteArray(id) + ".1.1\">"
           + QByteArray(text) + "</verse></div>\n";
}

QByteArray usfmBook(const char* code, const char* text)
{
    return "\\id " + QByteArray(code) + "\n\\c 1\n\\p\n\\v 1 " + QByteArray(text) + "\n";
}

// One USX document per book, with the text as verse 1 of chapter 1 between its start and end
// milestones.
QByteArray usxBook(const char* code, const char* text)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<usx version=\"3.0\"><book code=\"" + QByteArray(code)
           + "\" style=\"id\"/><chapter number=\"1\" style=\"c\" sid=\"X 1\"/><para style=\"p\"><verse number=\"1\" "
             "style=\"v\" sid=\"X 1:1\"/>"
           + QByteArray(text) + "<verse eid=\"X 1:1\"/></para><chapter eid=\"X 1\"/></usx>\n";
}

void PrintTo(const SourceCase& c, std::ostream* os)
{
    *os << c.what;
}

class HandedOver : public ::testing::TestWithParam<SourceCase> {};

// A book reaches the run before the reader gets past the start of the next, and the source never
// holds more than the book being read; the 66 come in canonical order whatever the file names.
TEST_P(HandedOver, EachBookBeforeTheNextIsRead)
{
    const SourceCase& c = GetParam();
    TempDir dir;
    // A path not yet created: it becomes either the single file or a folder, by the number of
    // files.
    std::string source = dir.file("source");
    if (c.files.size() == 1) {
        writeFile(source, c.files.front().second);
    } else {
        QDir().mkpath(QString::fromStdString(source));
        for (const auto& [name, bytes] : c.files)
            writeFile(source + "/" + name, bytes);
    }
    // The progress callback ignores its first argument and logs "read <book>", interleaving with
    // the sink's "take <book>" events.
    RecordingSink sink;
    import::SourceReader reader(
        [&](const QString&, const QString& book) { sink.events.push_back("read " + book.toStdString());
});
import::ScriptureText text;
text.sink = &sink;
// Without this flag the reader is not asked for canonical order, and the folder cases would keep
// their file order.
text.canonicalOrderWanted = true;
reader.stream(QString::fromStdString(source), text);

std::vector<std::string> takes;
int started = 0;
for (const std::string& event : sink.events) {
    // Both prefixes, "read " and "take ", are five characters long, so substr(5) leaves just the
    // book.
    if (event.rfind("read ", 0) == 0) {
        ++started;
        continue;
    }
    takes.push_back(event.substr(5));
    // The n-th book handed over: at most the one after it has been started.
    EXPECT_LE(started, static_cast<int>(takes.size()) + 1) << event;
}
EXPECT_EQ(takes, c.takes);
// Each handover saw at most one book still held by the source, so no more than the book being read
// accumulates.
for (const std::size_t held : sink.booksStillHeld)
    EXPECT_LE(held, 1u);
// After stream returns, every book has gone to the sink and none is left in the text.
EXPECT_TRUE(text.books.empty());
}

// In the USX folder, 1.usx holds Leviticus and 2.usx holds Genesis, so file order and canonical
// order disagree.
INSTANTIATE_TEST_SUITE_P(
    Formats, HandedOver,
    ::testing::Values(SourceCase{"usfm_folder_named_out_of_order",
                                 {{"a.usfm", usfmBook("MAT", "मत्ती")},
                                  {"b.usfm", usfmBook("GEN", "आदि में")},
                                  {"c.usfm", usfmBook("EXO", "निर्गमन")}},
                                 {"Gen", "Exod", "Matt"}},
                      SourceCase{"usx_folder_named_out_of_order",
                                 {{"1.usx", usxBook("LEV", "וַיִּקְרָא")}, {"2.usx", usxBook("GEN", "בְּרֵאשִׁית")}},
                                 {"Gen", "Lev"}},
                      SourceCase{"zefania_in_order",
                                 {{"z.xml", zefaniaHead + zefaniaBook(1, "आदि") + zefaniaBook(2, "निर्गमन")
                                                + zefaniaBook(3, "लैव्यव्यवस्था") + "</XMLBIBLE>\n"}},
                                 {"Gen", "Exod", "Lev"}},
                      SourceCase{"osis_in_order",
                                 {{"o.xml", osisHead + osisBook("Gen", "בְּרֵאשִׁית") + osisBook("Exod", "שְׁמוֹת")
                                                + osisBook("Matt", "马太") + "</osisText></osis>\n"}},
                                 {"Gen", "Exod", "Matt"}}),
    [](const ::testing::TestParamInfo<SourceCase>& param) { return std::string(param.param.what); });

class BookByBookImport : public ::testing::Test {
protected:
    // A fresh database path inside this test's temporary folder, so tests never share a file.
    void SetUp() override { database_ = dir_.file("scripture.db"); }

    // Tables of this program's own naming, not the edition tables.
    ImportResult import(const QStringList& arguments)
    {
        // Every run is prefixed with --any-table, so the tables named below are accepted.
        return runImport(QStringList{QStringLiteral("--any-table")} + arguments);
    }
    QString db() const { return QString::fromStdString(database_); }
    QString put(const std::string& name, const QByteArray& bytes)
    {
        writeFile(dir_.file(name), bytes);
        return QString::fromStdString(dir_.file(name));
    }
    // Collapses runs of equal first-column values, giving the sequence of books in the order
    // readRows returns rows. A book whose rows were split by another would appear twice.
    std::vector<std::string> booksOf(const std::string& table)
    {
        std::vector<std::string> books;
        for (const Row& row : readRows(database_, table))
            if (books.empty() || books.back() != std::get<0>(row))
                books.push_back(std::get<0>(row));
        return books;
    }

    TempDir dir_;
    std::string database_;
};

// A single file whose books are out of order, and a folder whose names are, give rows in
// canonical order; with --all-books a folder keeps its files' order, as before.
TEST_F(BookByBookImport, OutOfOrderBooksGiveCanonicalRows)
{
    // Zefania numbers 40, 1 and 2 in that order: Matthew comes before Genesis in one file.
    const QString zefania = put("z.xml", zefaniaHead + zefaniaBook(40, "मत्ती") + zefaniaBook(1, "आदि")
                                             + zefaniaBook(2, "निर्गमन") + "</XMLBIBLE>\n");
    const QString osis = put("o.xml", osisHead + osisBook("Exod", "שְׁמוֹת") + osisBook("Matt", "马太")
                                          + osisBook("Gen", "בְּרֵאשִׁית") + "</osisText></osis>\n");
    QDir().mkpath(QString::fromStdString(dir_.file("usfm")));
    // The file names sort as Matthew, Exodus, Genesis, the reverse of canon.
    writeFile(dir_.file("usfm/1-mat.usfm"), usfmBook("MAT", "马太福音"));
    writeFile(dir_.file("usfm/2-exo.usfm"), usfmBook("EXO", "出埃及记"));
    writeFile(dir_.file("usfm/3-gen.usfm"), usfmBook("GEN", "起初"));
    const QString usfm = QString::fromStdString(dir_.file("usfm"));
    const std::vector<std::string> canonical = {"Genesis", "Exodus", "Matthew"};

    // Each case imports one source into its own table of the same database and checks the book
    // order its rows come out in.
    const struct {
        const char* table;
        QString source;
        bool allBooks;
        std::vector<std::string> books;
    } cases[] = {
        {"zefania_rows", zefania, false, canonical},
        {"osis_rows", osis, false, canonical},
        {"usfm_rows", usfm, false, canonical},
        {"usfm_all_books", usfm, true, {"Matthew", "Exodus", "Genesis"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // English book names let the rows be compared with "Genesis", "Exodus" and "Matthew".
        QStringList arguments{QStringLiteral("--book-names"), QStringLiteral("en")};
        if (c.allBooks)
            arguments << QStringLiteral("--all-books");
        // Database, table, then source: the positional order the import takes.
        arguments << db() << QString::fromLatin1(c.table) << c.source;
        const ImportResult result = import(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(booksOf(c.table), c.books);
    }
}

// A runaway verse is refused, naming where it is, and the file is left byte for byte; a verse
// just under the bound in a three-byte script is taken.
TEST_F(BookByBookImport, AVerseOverTheBoundIsRefusedAndNothingChanges)
{
    // A first import creates a table "before", so there is a file whose hash the refused imports
    // must leave alone.
    ASSERT_EQ(import({QStringLiteral("--book-names"), QStringLiteral("en"), db(), QStringLiteral("before"),
                      put("ok.usfm", usfmBook("GEN", "आदि में परमेश्वर"))})
                  .exitCode,
              0);
    const QByteArray before = fileHash(database_);

    // Far over: refused before it is decoded. Just over: refused when the verse is finished.
    const QByteArray plain(2 * oneMegabyte, 'a');
    const QByteArray oneOver(oneMegabyte + 1, 'a');
    // Devanagari: three bytes of UTF-8 each, so fewer UTF-16 units than the bound has bytes.
    QByteArray devanagari;
    // The loop stops at 2,097,153 bytes, that is 699,051 letters: fewer UTF-16 units than
    // 1,048,576, yet twice the bound in bytes.
    while (devanagari.size() <= 2 * oneMegabyte)
        devanagari += "\xE0\xA4\x95"; // क
    // Pieces between character markers: no single stretch is long, the verse is (1100 pieces of
    // 1000 letters).
    QByteArray usfmPieces, xmlPieces;
    // 1100 pieces of 1000 letters make 1,100,000 letters in verse 2, over the 1,048,576-byte
    // bound, though each piece alone is small.
    for (int i = 0; i < 1100; ++i) {
        usfmPieces += "\\w " + QByteArray(1000, 'b') + "\\w* ";
        xmlPieces += "<STYLE>" + QByteArray(1000, 'b') + "</STYLE> ";
    }
    QByteArray osisPieces = xmlPieces;
    // The same pieces with w elements in place of STYLE, for OSIS.
    osisPieces.replace("STYLE", "w");

    const struct {
        const char* what;
        QByteArray source;
        // Each case is imported into the existing table "before" and must fail with its message
        // while leaving the file's hash as it was.
        const char* message; // a regular expression; the file is one.usfm or one.xml
    } cases[] = {
        {"usfm line", "\\id GEN\n\\c 1\n\\p\n\\v 1 " + plain + "\n",
         R"(one\.usfm:4:1: the text from here to the next marker holds more than 1 MB of text; a verse holds at most 1 MB)"},
        {"usfm one byte over", "\\id GEN\n\\c 1\n\\p\n\\v 1 " + oneOver + "\n",
         R"(one\.usfm:4:1: Gen 1:1 holds more than 1 MB of text)"},
        {"usfm devanagari", "\\id GEN\n\\c 1\n\\p\n\\v 1 " + devanagari + "\n",
         R"(one\.usfm:4:1: the text from here to the next marker holds more than 1 MB)"},
        {"usfm pieces", "\\id GEN\n\\c 1\n\\p\n\\v 1 x\n\\v 2 " + usfmPieces + "\n",
         R"(one\.usfm:5:1: Gen 1:2 holds more than 1 MB of text)"},
        {"usfm devanagari pieces",
         "\\id GEN\n\\c 1\n\\p\n\\v 1 \\w " + devanagari.left(600000) + "\\w* \\w " + devanagari.left(600000) + "\\w*\n",
         R"(one\.usfm:4:1: Gen 1:1 holds more than 1 MB of text)"},
        {"zefania line", zefaniaHead + zefaniaBook(1, plain.constData()) + "</XMLBIBLE>\n",
         R"(one\.xml:4:\d+: the text from here to the next tag holds more than 1 MB)"},
        {"zefania one byte over", zefaniaHead + zefaniaBook(1, oneOver.constData()) + "</XMLBIBLE>\n",
         R"(one\.xml:4:\d+: Gen 1:1 holds more than 1 MB of text)"},
        {"zefania pieces", zefaniaHead + zefaniaBook(1, xmlPieces.constData()) + "</XMLBIBLE>\n",
         R"(one\.xml:4:\d+: Gen 1:1 holds more than 1 MB of text)"},
        {"osis pieces", osisHead + osisBook("Gen", osisPieces.constData()) + "</osisText></osis>\n",
         R"(one\.xml:3:\d+: Gen\.1\.1 holds more than 1 MB of text)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result
            = import({QStringLiteral("--book-names"), QStringLiteral("en"), db(), QStringLiteral("before"),
                      put(c.source.startsWith('<') ? "one.xml" : "one.usfm", c.source)});
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString().substr(0, 500);
        EXPECT_TRUE(result.err.contains(QRegularExpression(QString::fromLatin1(c.message))))
            << result.err.toStdString().substr(0, 500);
        EXPECT_TRUE(result.err.contains(QLatin1String("Nothing was changed."))) << result.err.toStdString().substr(0, 500);
        EXPECT_EQ(fileHash(database_), before);
    }

    // 349,525 Devanagari letters are 1,048,575 bytes: one byte under the bound.
    const QByteArray justUnder = devanagari.left(349525 * 3);
    const ImportResult result = import({QStringLiteral("--book-names"), QStringLiteral("en"), db(), QStringLiteral("under"),
                                        put("under.usfm", usfmBook("GEN", justUnder.constData()))});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString().substr(0, 500);
    // The stored verse has the same size as the input, so it was taken whole rather than cut at
    // the bound.
    EXPECT_EQ(std::get<3>(readRows(database_, "under").front()).size(), justUnder.size());
}

// Errors found only after earlier books were written still fail the whole import, and the file
// is as it was.
TEST_F(BookByBookImport, ALateErrorTakesBackTheBooksWrittenBeforeIt)
{
    ASSERT_EQ(import({QStringLiteral("--book-names"), QStringLiteral("en"), db(), QStringLiteral("late"),
                      put("ok.usfm", usfmBook("GEN", "בְּרֵאשִׁית"))})
                  .exitCode,
              0);
    // Every failing case below must leave this exact hash, even when earlier books were already
    // written before the error.
    const QByteArray before = fileHash(database_);

    QDir().mkpath(QString::fromStdString(dir_.file("twice")));
    writeFile(dir_.file("twice/1.usfm"), usfmBook("GEN", "起初"));
    writeFile(dir_.file("twice/2.usfm"), usfmBook("EXO", "出埃及记"));
    writeFile(dir_.file("twice/3.usfm"), usfmBook("GEN", "起初"));
    QDir().mkpath(QString::fromStdString(dir_.file("pair")));
    writeFile(dir_.file("pair/1.usfm"), usfmBook("GEN", "起初"));
    writeFile(dir_.file("pair/2.usfm"), usfmBook("EXO", "出埃及记"));
    QDir().mkpath(QString::fromStdString(dir_.file("broken")));
    writeFile(dir_.file("broken/1.usfm"), usfmBook("GEN", "आदि"));
    writeFile(dir_.file("broken/2.usfm"), usfmBook("EXO", "निर्गमन") + "\\v x\n");

    const struct {
        const char* what;
        QStringList options;
        QString source;
        const char* message; // a regular expression
    } cases[] = {
        {"book twice",
         {},
         QString::fromStdString(dir_.file("twice")),
         R"(3\.usfm:1:1: book Gen appears twice \(first at .*1\.usfm:1:1\))"},
        {"broken last book", {}, QString::fromStdString(dir_.file("broken")), R"(2\.usfm:5:1: \\v needs a verse number)"},
        {"two books, one name",
         {QStringLiteral("--book"), QStringLiteral("2"), QStringLiteral("Genesis")},
         QString::fromStdString(dir_.file("pair")),
         R"(books Gen and Exod would both be named "Genesis" in late)"},
        {"unknown book",
         {},
         put("unknown.xml", zefaniaHead + zefaniaBook(1, "آدم") + zefaniaBook(99, "آدم") + "</XMLBIBLE>\n"),
         R"(Book99 is not a book this program knows; --all-books writes it as "Book 99")"},
        {"none of the 66",
         {},
         put("tobit.usfm", usfmBook("TOB", "Tobit")),
         R"(tobit\.usfm holds no verses of the 66 books)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's own options go between --book-names en and the database, table and source.
        const ImportResult result = import(QStringList{QStringLiteral("--book-names"), QStringLiteral("en")} + c.options
                                           + QStringList{db(), QStringLiteral("late"), c.source});
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QRegularExpression(QString::fromUtf8(c.message)))) << result.err.toStdString();
        // The notice must close the error output, so nothing is reported after it.
        EXPECT_TRUE(result.err.endsWith(QLatin1String("Nothing was changed.\n"))) << result.err.toStdString();
        EXPECT_EQ(fileHash(database_), before);
    }
}

// U+0915 and U+0F40 take three bytes each: 349,525 letters are 1,048,575 bytes (not over), 349,526
// are 1,048,578 (over). U+20000 takes four: 262,144 of them are exactly 1,048,576 bytes, at the
// bound and not over.
TEST(VerseBound, CountsBytesOfUtf8NotUnitsOfUtf16)
{
    EXPECT_EQ(import::maxVerseBytes, oneMegabyte);
    const struct {
        const char* what;
        QString text;
        bool over;
    } cases[] = {
        {"ascii at the bound", QString(oneMegabyte, QLatin1Char('a')), false},
        {"ascii past it", QString(oneMegabyte + 1, QLatin1Char('a')), true},
        {"devanagari under", QString(349525, QChar(0x0915)), false},
        {"devanagari past", QString(349526, QChar(0x0915)), true},
        // A CJK extension B character: a surrogate pair, four bytes.
        {"supplementary at", QString::fromUcs4(std::u32string(262144, U'\U00020000').c_str()), false},
        {"supplementary past", QString::fromUcs4(std::u32string(262145, U'\U00020000').c_str()), true},
        {"tibetan past", QString(349526, QChar(0x0F40)), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(import::overVerseBound(c.text), c.over) << c.what;
}

} // namespace
