// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// USX as publishers deliver it, in USX 3 (verse and chapter milestones with sid and eid) and in
// USX 2 (plain numbers), next to the same text written as USFM: the two formats give the same
// verses, because one set of style tables decides what is verse text.

#include "ImportRunner.h"

#include "support/TempDir.h"

#include "import/ImportError.h"
#include "import/sources/UsfmSource.h"
#include "import/sources/UsxSource.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Verse = std::tuple<int, int, std::u16string>; // chapter, verse, text

// Flattens every book's verses in order; both parsers fill the same ScriptureText, so one
// flattener serves both formats.
std::vector<Verse> versesOf(const import::ScriptureText& text)
{
    std::vector<Verse> verses;
    for (const import::SourceBook& book : text.books)
        for (const import::SourceVerse& v : book.verses)
            verses.emplace_back(v.chapter, v.verse, v.text.toStdU16String());
    return verses;
}

// Named test.usfm and test.usx so refusal patterns can anchor on the file name.
std::vector<Verse> usfmVerses(const QByteArray& usfm)
{
    import::ScriptureText text;
    import::readUsfmBook(QStringLiteral("test.usfm"), usfm, text);
    return versesOf(text);
}

// Unlike readUsfmBook, readUsxBook takes the name and the bytes as one braced pair.
std::vector<Verse> usxVerses(const QByteArray& usx)
{
    import::ScriptureText text;
    import::readUsxBook({QStringLiteral("test.usx"), usx}, text);
    return versesOf(text);
}

// A book's opening as both formats have it: running header, table of contents, main title and an
// introduction with a note, none of which is verse text.
const char* const usfmOpening = "\\id GEN Pustakora test book\n\\usfm 3.0\n\\h Kejadian\n\\toc1 Kitab Kejadian\n"
                                "\\mt1 Kejadian\n\\is Pengantar\n\\ip Kitab ini\\f + \\ft catatan\\f* bercerita.\n\\c 1\n";
// Matches usfmOpening element by element: h, toc1, mt1, is and an ip holding a note, none of which
// may yield a verse. It ends just after the chapter 1 start milestone.
const char* const usxOpening = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<usx version=\"3.0\">\n"
                               "  <book code=\"GEN\" style=\"id\">Pustakora test book</book>\n"
                               "  <para style=\"h\">Kejadian</para>\n  <para style=\"toc1\">Kitab Kejadian</para>\n"
                               "  <para style=\"mt1\">Kejadian</para>\n  <para style=\"is\">Pengantar</para>\n"
                               "  <para style=\"ip\">Kitab ini<note caller=\"+\" style=\"f\"><char style=\"ft\">catatan"
                               "</char></note> bercerita.</para>\n  <chapter number=\"1\" style=\"c\" sid=\"GEN 1\"/>\n";
// Closes chapter 1 with its end milestone and then the root element. usx2Book strips the chapter
// end again.
const char* const usxClosing = "\n  <chapter eid=\"GEN 1\"/>\n</usx>\n";

// Case bodies for USFM start right after "\c 1".
QByteArray usfmBook(const char* body)
{
    return QByteArray(usfmOpening) + body;
}

// Case bodies for USX are wrapped between the shared opening and closing.
QByteArray usx3Book(const char* body)
{
    return QByteArray(usxOpening) + body + usxClosing;
}

// USX 2 has no end milestones and no sid: the same book without them.
QByteArray usx2Book(const char* body)
{
    // Derives USX 2 from the USX 3 text. Every verse or chapter element carrying only an eid is
    // removed, then every sid attribute, then the version is relabelled. So `<verse number="1"
    // style="v" sid="GEN 1:1"/>` becomes `<verse number="1" style="v"/>`, and `<verse eid="GEN
    // 1:1"/>` disappears.
    QString usx = QString::fromUtf8(usx3Book(body));
    // Only verse and chapter ends are removed: a milestone end such as `<ms style="qt-e"
    // eid="q1"/>` stays, losing only its partner's sid.
    usx.remove(QRegularExpression(QStringLiteral("<(verse|chapter) eid=\"[^\"]*\"/>")));
    // The leading space in the pattern keeps it from matching inside attributes such as eid.
    usx.remove(QRegularExpression(QStringLiteral(" sid=\"[^\"]*\"")));
    // Only the root element's "3.0" matches; the XML declaration says version="1.0" and is left as
    // it is.
    usx.replace(QStringLiteral("version=\"3.0\""), QStringLiteral("version=\"2.5\""));
    return usx.toUtf8();
}

// One passage written in both formats, with the verses both must give.
struct Case {
    const char* name;
    const char* usfm; // after \c 1
    const char* usx;  // after <chapter number="1">, USX 3
    std::vector<Verse> expected;
};

// In the table case, verse 1 starts in a paragraph and ends inside the last cell. Its text
// therefore spans both, with one space between cells: "Yang dihitung: Suku Jumlah Ruben 46500
// Simeon 59300". In the note-only case, verse 1 ends up empty and gets no row, so only 1:2 is
// expected.
const Case cases[] = {
    {"Latin: notes, cross references, added words and emphasis add no space",
     "\\p\n\\v 1 In the beginning God\\f + \\fr 1:1 \\ft note\\f* created the \\it heavens\\it*\\x - \\xo 1:1 \\xt "
     "Jn 1:1\\x* and the \\add earth\\add*.\n\\v 2 And it was so.",
     "<para style=\"p\"><verse number=\"1\" style=\"v\" sid=\"GEN 1:1\"/>In the beginning God<note caller=\"+\" "
     "style=\"f\"><char style=\"fr\" closed=\"false\">1:1 </char><char style=\"ft\" closed=\"false\">note</char></note>"
     " created the <char style=\"it\">heavens</char><note caller=\"-\" style=\"x\"><char style=\"xo\" closed=\"false\">"
     "1:1 </char><char style=\"xt\" closed=\"false\">Jn 1:1</char></note> and the <char style=\"add\">earth</char>."
     "<verse eid=\"GEN 1:1\"/>\n<verse number=\"2\" style=\"v\" sid=\"GEN 1:2\"/>And it was so.<verse eid=\"GEN 1:2\"/>"
     "</para>",
     {{1, 1, u"In the beginning God created the heavens and the earth."}, {1, 2, u"And it was so."}}},
    {"Devanagari: a note before the danda",
     "\\p\n\\v 1 आदि में वचन था\\f + \\ft यूनानी: लोगोस\\f*।",
     "<para style=\"p\"><verse number=\"1\" style=\"v\" sid=\"GEN 1:1\"/>आदि में वचन था<note caller=\"+\" style=\"f\">"
     "<char style=\"ft\">यूनानी: लोगोस</char></note>।<verse eid=\"GEN 1:1\"/></para>",
     {{1, 1, u"आदि में वचन था।"}}},
    {"Chinese poetry joins without a space, Latin poetry with one",
     "\\q1\n\\v 1 耶和华是我的牧者，\n\\q2 我必不至缺乏。\n\\q1\n\\v 2 The Lord is my shepherd;\n\\q2 I shall not want.",
     "<para style=\"q1\"><verse number=\"1\" style=\"v\" sid=\"GEN 1:1\"/>耶和华是我的牧者，</para>\n"
     "<para style=\"q2\">我必不至缺乏。<verse eid=\"GEN 1:1\"/></para>\n"
     "<para style=\"q1\"><verse number=\"2\" style=\"v\" sid=\"GEN 1:2\"/>The Lord is my shepherd;</para>\n"
     "<para style=\"q2\">I shall not want.<verse eid=\"GEN 1:2\"/></para>",
     {{1, 1, u"耶和华是我的牧者，我必不至缺乏。"}, {1, 2, u"The Lord is my shepherd; I shall not want."}}},
    {"headings, parallel references and a verse that runs on after a heading",
     "\\s1 Awal mula\n\\r (Yoh 1:1)\n\\p\n\\v 1 Pada mulanya\n\\s2 Terang\n\\p dijadikan terang.\n\\v 2 Lalu malam.",
     "<para style=\"s1\">Awal mula</para>\n<para style=\"r\">(Yoh 1:1)</para>\n"
     "<para style=\"p\"><verse number=\"1\" style=\"v\" sid=\"GEN 1:1\"/>Pada mulanya</para>\n"
     "<para style=\"s2\">Terang</para>\n<para style=\"p\">dijadikan terang.<verse eid=\"GEN 1:1\"/>\n"
     "<verse number=\"2\" style=\"v\" sid=\"GEN 1:2\"/>Lalu malam.<verse eid=\"GEN 1:2\"/></para>",
     {{1, 1, u"Pada mulanya dijadikan terang."}, {1, 2, u"Lalu malam."}}},
    {"Hebrew words with Strong's numbers and lemmas, maqaf and sof pasuq",
     "\\p\n\\v 1 \\w בְּרֵאשִׁית|lemma=\"רֵאשִׁית\" strong=\"H7225\"\\w* \\w בָּרָא|strong=\"H1254\"\\w* אֵת "
     "\\w כָּל|strong=\"H3605\"\\w*־\\w הָאָרֶץ|strong=\"H776\"\\w*׃",
     "<para style=\"p\"><verse number=\"1\" style=\"v\" sid=\"GEN 1:1\"/><char style=\"w\" lemma=\"רֵאשִׁית\" "
     "strong=\"H7225\">בְּרֵאשִׁית</char> <char style=\"w\" strong=\"H1254\">בָּרָא</char> אֵת <char style=\"w\" "
     "strong=\"H3605\">כָּל</char>־<char style=\"w\" strong=\"H776\">הָאָרֶץ</char>׃<verse eid=\"GEN 1:1\"/></para>",
     {{1, 1, u"בְּרֵאשִׁית בָּרָא אֵת כָּל־הָאָרֶץ׃"}}},
    {"verse parts make one row, a range is stored under its first verse",
     "\\p\n\\v 1a 太初有道，\n\\v 1b 道与神同在。\n\\v 2-3 Light and dark.\n\\v 4a He saw\n\\s1 Good\n\\p\n\\v 4b that "
     "it was good.",
     "<para style=\"p\"><verse number=\"1a\" style=\"v\" sid=\"GEN 1:1a\"/>太初有道，<verse eid=\"GEN 1:1a\"/>\n"
     "<verse number=\"1b\" style=\"v\" sid=\"GEN 1:1b\"/>道与神同在。<verse eid=\"GEN 1:1b\"/>\n"
     "<verse number=\"2-3\" style=\"v\" sid=\"GEN 1:2-3\"/>Light and dark.<verse eid=\"GEN 1:2-3\"/>\n"
     "<verse number=\"4a\" style=\"v\" sid=\"GEN 1:4a\"/>He saw<verse eid=\"GEN 1:4a\"/></para>\n"
     "<para style=\"s1\">Good</para>\n<para style=\"p\"><verse number=\"4b\" style=\"v\" sid=\"GEN 1:4b\"/>that it "
     "was good.<verse eid=\"GEN 1:4b\"/></para>",
     {{1, 1, u"太初有道，道与神同在。"}, {1, 2, u"Light and dark."}, {1, 4, u"He saw that it was good."}}},
    {"quotation milestones, optional breaks, Thai without spaces",
     "\\p\n\\v 1 ในปฐมกาล//พระเจ้า\\qt-s |who=\"พระเจ้า\"\\*ตรัสว่า\\qt-e\\*ให้มีความสว่าง",
     "<para style=\"p\"><verse number=\"1\" style=\"v\" sid=\"GEN 1:1\"/>ในปฐมกาล<optbreak/>พระเจ้า<ms style=\"qt-s\" "
     "who=\"พระเจ้า\" sid=\"q1\"/>ตรัสว่า<ms style=\"qt-e\" eid=\"q1\"/>ให้มีความสว่าง<verse eid=\"GEN 1:1\"/></para>",
     {{1, 1, u"ในปฐมกาลพระเจ้าตรัสว่าให้มีความสว่าง"}}},
    {"figures, references and the divine name",
     "\\p\n\\v 1 Petrus\\fig Petrus menjala|src=\"peter.jpg\" size=\"col\" ref=\"1:1\"\\fig* memuji \\nd TUHAN\\nd*, "
     "lihat \\ref Kej 1:1|loc=\"GEN 1:1\"\\ref*.",
     "<para style=\"p\"><verse number=\"1\" style=\"v\" sid=\"GEN 1:1\"/>Petrus<figure style=\"fig\" file=\"peter.jpg\" "
     "size=\"col\" ref=\"1:1\">Petrus menjala</figure> memuji <char style=\"nd\">TUHAN</char>, lihat <ref "
     "loc=\"GEN 1:1\">Kej 1:1</ref>.<verse eid=\"GEN 1:1\"/></para>",
     {{1, 1, u"Petrus memuji TUHAN, lihat Kej 1:1."}}},
    {"Arabic: alternate and published verse numbers are left out",
     "\\p\n\\v 1 \\va 2\\va*\\vp ١\\vp*قالَ\\f + \\ft حرفيا\\f*، ثُمَّ \\wj مَضَى\\wj*؟",
     "<para style=\"p\"><verse number=\"1\" style=\"v\" sid=\"GEN 1:1\"/><char style=\"va\">2</char><char "
     "style=\"vp\">١</char>قالَ<note caller=\"+\" style=\"f\"><char style=\"ft\">حرفيا</char></note>، ثُمَّ <char "
     "style=\"wj\">مَضَى</char>؟<verse eid=\"GEN 1:1\"/></para>",
     {{1, 1, u"قالَ، ثُمَّ مَضَى؟"}}},
    {"a table's cells are words apart",
     "\\p\n\\v 1 Yang dihitung:\n\\tr \\th1 Suku \\thr2 Jumlah\n\\tr \\tc1 Ruben \\tcr2 46500\n\\tr \\tc1 Simeon "
     "\\tcr2 59300\n\\p\n\\v 2 Selesai.",
     "<para style=\"p\"><verse number=\"1\" style=\"v\" sid=\"GEN 1:1\"/>Yang dihitung:</para>\n<table>"
     "<row style=\"tr\"><cell style=\"th1\" align=\"start\">Suku</cell><cell style=\"thr2\" align=\"end\">Jumlah</cell>"
     "</row><row style=\"tr\"><cell style=\"tc1\" align=\"start\">Ruben</cell><cell style=\"tcr2\" align=\"end\">46500"
     "</cell></row><row style=\"tr\"><cell style=\"tc1\" align=\"start\">Simeon</cell><cell style=\"tcr2\" "
     "align=\"end\">59300<verse eid=\"GEN 1:1\"/></cell></row></table>\n<para style=\"p\"><verse number=\"2\" "
     "style=\"v\" sid=\"GEN 1:2\"/>Selesai.<verse eid=\"GEN 1:2\"/></para>",
     {{1, 1, u"Yang dihitung: Suku Jumlah Ruben 46500 Simeon 59300"}, {1, 2, u"Selesai."}}},
    {"a title numbered as the first verse is its text, a chapter label is not",
     "\\cl Mazmur 1\n\\d\n\\v 1 Mazmur Daud.\n\\q1\n\\v 2 TUHAN gembalaku.\n\\c 2\n\\q1\n\\v 1 Bab dua.",
     "<para style=\"cl\">Mazmur 1</para>\n<para style=\"d\"><verse number=\"1\" style=\"v\" sid=\"GEN 1:1\"/>Mazmur "
     "Daud.<verse eid=\"GEN 1:1\"/></para>\n<para style=\"q1\"><verse number=\"2\" style=\"v\" sid=\"GEN 1:2\"/>TUHAN "
     "gembalaku.<verse eid=\"GEN 1:2\"/></para>\n<chapter eid=\"GEN 1\"/>\n<chapter number=\"2\" style=\"c\" "
     "sid=\"GEN 2\"/>\n<para style=\"q1\"><verse number=\"1\" style=\"v\" sid=\"GEN 2:1\"/>Bab dua.<verse "
     "eid=\"GEN 2:1\"/></para>",
     {{1, 1, u"Mazmur Daud."}, {1, 2, u"TUHAN gembalaku."}, {2, 1, u"Bab dua."}}},
    {"a verse of nothing but a note gets no row",
     "\\p\n\\v 1 \\f + \\ft hanya catatan\\f*\n\\v 2 Ada teks.",
     "<para style=\"p\"><verse number=\"1\" style=\"v\" sid=\"GEN 1:1\"/><note caller=\"+\" style=\"f\"><char "
     "style=\"ft\">hanya catatan</char></note><verse eid=\"GEN 1:1\"/>\n<verse number=\"2\" style=\"v\" "
     "sid=\"GEN 1:2\"/>Ada teks.<verse eid=\"GEN 1:2\"/></para>",
     {{1, 2, u"Ada teks."}}},
};

// The USFM result is checked against expected, and each USX form against the USFM result, so a USX
// mismatch is shown as a difference from USFM. A thrown error is reported per case without
// stopping the loop.
TEST(UsxSource, UsxAndUsfmGiveTheSameVerses)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const std::vector<Verse> fromUsfm = usfmVerses(usfmBook(c.usfm));
            EXPECT_EQ(fromUsfm, c.expected) << "USFM";
            EXPECT_EQ(usxVerses(usx3Book(c.usx)), fromUsfm) << "USX 3";
            EXPECT_EQ(usxVerses(usx2Book(c.usx)), fromUsfm) << "USX 2";
        } catch (const import::ImportError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// The sidebar sits between two paragraphs of verse 1 and is dropped whole. The verse continues
// after it with no space added between the Chinese halves, and the periph after the verse end adds
// nothing.
TEST(UsxSource, StudySidebarsAndPeripheralsAreLeftOut)
{
    const std::vector<Verse> verses = usxVerses(usx3Book(
        "<para style=\"p\"><verse number=\"1\" style=\"v\" sid=\"GEN 1:1\"/>太初有道，</para>\n"
        "<sidebar style=\"esb\" category=\"History\"><para style=\"ms\">背景</para><para style=\"p\">研读的内容。</para>"
        "</sidebar>\n<para style=\"p\">道与神同在。<verse eid=\"GEN 1:1\"/></para>\n"
        "<periph alt=\"Map\" id=\"maps\"><para style=\"p\">地图</para></periph>"));
    EXPECT_EQ(verses, (std::vector<Verse>{{1, 1, u"太初有道，道与神同在。"}}));
}

// The TOB book is kept; the FRT file, whose paragraph has no chapter or verse, adds no book.
TEST(UsxSource, BooksOutsideThe66AreNamedAsSwordNamesThemAndMatterIsSkipped)
{
    import::ScriptureText text;
    import::readUsxBook({QStringLiteral("tob.usx"),
                         "<usx version=\"3.0\"><book code=\"TOB\" style=\"id\"/><chapter number=\"1\" style=\"c\"/>"
                         "<para style=\"p\"><verse number=\"1\" style=\"v\"/>Tobit berkata.</para></usx>"},
                        text);
    import::readUsxBook({QStringLiteral("frt.usx"),
                         "<usx version=\"3.0\"><book code=\"FRT\" style=\"id\"/><para style=\"p\">Kata pengantar"
                         "</para></usx>"},
                        text);
    ASSERT_EQ(text.books.size(), 1u);
    EXPECT_EQ(text.books[0].osisId, QStringLiteral("Tob"));
    // canonIndex -1 marks a book outside the 66, while it still gets its osisId and English name.
    EXPECT_EQ(text.books[0].canonIndex, -1);
    EXPECT_EQ(text.books[0].englishName, QStringLiteral("Tobit"));
    ASSERT_EQ(text.books[0].verses.size(), 1u);
    EXPECT_EQ(text.books[0].verses[0].text, QStringLiteral("Tobit berkata."));
}

// Same form as the USFM refusals: a name for SCOPED_TRACE, the input, and a regex to search for in
// the error.
struct Refusal {
    const char* name;
    const char* usx;
    const char* message; // a regular expression
};

const Refusal refusals[] = {
    {"not well-formed, with its place", "<usx version=\"3.0\"><book code=\"GEN\" style=\"id\"/>\n<para style=\"p\">a</usx>",
     "^test\\.usx:2:\\d+: "},
    {"another root element", "<osis><osisText/></osis>", "^test\\.usx is not USX: its root element is <osis>"},
    {"no book element", "<usx version=\"3.0\"><para style=\"p\">a</para></usx>", "^test\\.usx: no <book> element"},
    {"an unknown book code, with its line", "<usx version=\"3.0\">\n<book code=\"GNE\" style=\"id\"/></usx>",
     "^test\\.usx:2:\\d+: <book> names the unknown book code \"GNE\""},
    {"no book code", "<usx version=\"3.0\"><book style=\"id\"/></usx>", "<book> names no book"},
    {"a second book", "<usx version=\"3.0\"><book code=\"GEN\" style=\"id\"/><book code=\"EXO\" style=\"id\"/></usx>",
     "a second <book> element"},
    {"a chapter that is no number", "<usx version=\"3.0\"><book code=\"GEN\" style=\"id\"/><chapter number=\"one\"/></usx>",
     "<chapter> needs a chapter number, not \"one\""},
    {"a verse before the first chapter",
     "<usx version=\"3.0\"><book code=\"GEN\" style=\"id\"/><para style=\"p\"><verse number=\"1\"/>a</para></usx>",
     "verse 1 before the first <chapter>"},
    {"a verse part that is no number",
     "<usx version=\"3.0\"><book code=\"GEN\" style=\"id\"/><chapter number=\"1\"/><para style=\"p\"><verse "
     "number=\"1ab2\"/>a</para></usx>",
     "<verse> needs a verse number, not \"1ab2\""},
    {"a verse end that closes another verse",
     "<usx version=\"3.0\"><book code=\"GEN\" style=\"id\"/><chapter number=\"1\" sid=\"GEN 1\"/><para style=\"p\">"
     "<verse number=\"1\" sid=\"GEN 1:1\"/>a<verse eid=\"GEN 1:2\"/></para></usx>",
     "verse end GEN 1:2 does not close verse GEN 1:1"},
    {"a verse end without its start",
     "<usx version=\"3.0\"><book code=\"GEN\" style=\"id\"/><chapter number=\"1\" sid=\"GEN 1\"/><para style=\"p\">"
     "<verse number=\"1\" sid=\"GEN 1:1\"/>a<verse eid=\"GEN 1:1\"/><verse eid=\"GEN 1:1\"/></para></usx>",
     "verse end GEN 1:1 without its start"},
    {"a second copy of a verse",
     "<usx version=\"2.5\"><book code=\"GEN\" style=\"id\"/><chapter number=\"1\"/><para style=\"p\">\n<verse "
     "number=\"1\"/>a\n<verse number=\"1\"/>b</para></usx>",
     "^test\\.usx:3:\\d+: Gen 1:1 appears twice"},
};

// usxVerses must throw for every entry; reaching ADD_FAILURE means a broken book was accepted.
TEST(UsxSource, BrokenBooksAreRefusedWithTheirPlace)
{
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        try {
            usxVerses(r.usx);
            ADD_FAILURE() << "accepted";
        } catch (const import::ImportError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QRegularExpression(QString::fromUtf8(r.message))))
                << e.what() << "\nexpected: " << r.message;
        }
    }
}

// Through the program: a folder of USX books as a publisher ships it, a single book, and the
// same books as USFM, into tables whose rows must agree.
class UsxImport : public ::testing::Test {
protected:
    QString db() const { return QString::fromStdString(dir_.file("scripture.db")); }
    std::vector<Row> rows(const char* table) const { return readRows(dir_.file("scripture.db"), table); }
    // Every import here passes --any-table, and tables get names such as from_usx, mixed and
    // broken. The USFM fixture earlier uses only bible_china and bible_hindi without the flag.
    ImportResult import(const char* table, const std::string& source) const
    {
        return runImport({QStringLiteral("--any-table"), QStringLiteral("--book-names"), QStringLiteral("en"), db(),
                          QString::fromLatin1(table), QString::fromStdString(source)});
    }

    TempDir dir_;
};

// The same III John text as johnUsfm. The note before the danda must disappear without adding a
// space, and the h paragraph is not verse text.
const char* const johnUsx = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<usx version=\"3.0\">\n"
                            "<book code=\"3JN\" style=\"id\">हिंदी परीक्षण</book>\n"
                            "<para style=\"h\">3 यूहन्ना</para>\n<chapter number=\"1\" style=\"c\" sid=\"3JN 1\"/>\n"
                            "<para style=\"p\"><verse number=\"1\" style=\"v\" sid=\"3JN 1:1\"/>मैं प्राचीन, प्रिय मित्र "
                            "को<note caller=\"+\" style=\"f\"><char style=\"ft\">टिप्पणी</char></note>।<verse "
                            "eid=\"3JN 1:1\"/>\n<verse number=\"2\" style=\"v\" sid=\"3JN 1:2\"/>हे प्रिय, तू कुशल से "
                            "रहे।<verse eid=\"3JN 1:2\"/></para>\n<chapter eid=\"3JN 1\"/>\n</usx>\n";
const char* const johnUsfm = "\\id 3JN हिंदी परीक्षण\n\\h 3 यूहन्ना\n\\c 1\n\\p\n\\v 1 मैं प्राचीन, प्रिय मित्र "
                             "को\\f + \\ft टिप्पणी\\f*।\n\\v 2 हे प्रिय, तू कुशल से रहे।\n";
// USX 2.5 with no end milestones. The d title before verse 1 is dropped, and verse 1 runs on into
// the q2 paragraph, joined without a space.
const char* const psalmUsx = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<usx version=\"2.5\">\n"
                             "<book code=\"PSA\" style=\"id\">中文测试</book>\n<chapter number=\"23\" style=\"c\"/>\n"
                             "<para style=\"d\">大卫的诗。</para>\n<para style=\"q1\"><verse number=\"1\" "
                             "style=\"v\"/>耶和华是我的牧者，</para>\n<para style=\"q2\">我必不至缺乏。</para>\n</usx>\n";
const char* const psalmUsfm
    = "\\id PSA 中文测试\n\\c 23\n\\d 大卫的诗。\n\\q1\n\\v 1 耶和华是我的牧者，\n\\q2 我必不至缺乏。\n";

// Rows in canonical order: Psalms first, even though the III John files have the lower-numbered,
// earlier-written names.
const std::vector<Row> expectedRows = {
    {"Psalms", 23, 1, "耶和华是我的牧者，我必不至缺乏。"},
    {"III John", 1, 1, "मैं प्राचीन, प्रिय मित्र को।"},
    {"III John", 1, 2, "हे प्रिय, तू कुशल से रहे।"},
};

// The same two books are written as USX and as USFM, and each folder is imported into its own
// table of one database, so the two row sets can be compared directly.
TEST_F(UsxImport, AFolderOfUsxBooksGivesTheRowsOfTheSameBooksAsUsfm)
{
    QDir().mkpath(QString::fromStdString(dir_.file("usx")));
    QDir().mkpath(QString::fromStdString(dir_.file("usfm")));
    writeFile(dir_.file("usx/064-3JN.usx"), johnUsx);
    writeFile(dir_.file("usx/019-PSA.usx"), psalmUsx);
    writeFile(dir_.file("usfm/64-3JN.usfm"), johnUsfm);
    writeFile(dir_.file("usfm/19-PSA.usfm"), psalmUsfm);

    const ImportResult fromUsx = import("from_usx", dir_.file("usx"));
    ASSERT_EQ(fromUsx.exitCode, 0) << fromUsx.err.toStdString();
    // 1 Psalm verse plus 2 III John verses make 3 rows, 2 books and 2 chapters.
    EXPECT_TRUE(fromUsx.out.contains(QStringLiteral(": 3 rows, 2 books, 2 chapters in "))) << fromUsx.out.toStdString();
    const ImportResult fromUsfm = import("from_usfm", dir_.file("usfm"));
    ASSERT_EQ(fromUsfm.exitCode, 0) << fromUsfm.err.toStdString();
    EXPECT_EQ(rows("from_usx"), expectedRows);
    // USX rows must equal both the fixed expectation and the USFM rows, so the two formats cannot
    // drift apart together unnoticed.
    EXPECT_EQ(rows("from_usx"), rows("from_usfm"));
}

TEST_F(UsxImport, OneUsxFileIsAOneBookSourceWhateverItsName)
{
    // The second name has neither a .usx extension nor a book number, so only the content can
    // identify it as a USX book.
    for (const char* name : {"064-3JN.usx", "3jn.xml"}) {
        SCOPED_TRACE(name);
        writeFile(dir_.file(name), johnUsx);
        const ImportResult result = import("bible_hindi", dir_.file(name));
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Skipping the first expected row leaves exactly the two III John verses.
        EXPECT_EQ(rows("bible_hindi"), std::vector<Row>(expectedRows.begin() + 1, expectedRows.end()));
    }
}

TEST_F(UsxImport, AFolderWithUsfmBooksIsReadAsUsfm)
{
    // Paratext projects keep USX exports beside their USFM: the USFM is the translators' own.
    QDir().mkpath(QString::fromStdString(dir_.file("project")));
    writeFile(dir_.file("project/64-3JN.usfm"), johnUsfm);
    writeFile(dir_.file("project/019-PSA.usx"), psalmUsx);
    const ImportResult result = import("mixed", dir_.file("project"));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Only the III John row appears: the PSA book, present only as .usx, is not read once the
    // folder holds a .usfm book.
    EXPECT_EQ(rows("mixed"), std::vector<Row>(expectedRows.begin() + 1, expectedRows.end()));
}

TEST_F(UsxImport, ABrokenBookInAFolderIsNamedAndNothingIsWritten)
{
    QDir().mkpath(QString::fromStdString(dir_.file("usx")));
    writeFile(dir_.file("usx/019-PSA.usx"), psalmUsx);
    // Removing every </para> leaves 3JN not well-formed, while 019-PSA.usx stays valid.
    writeFile(dir_.file("usx/064-3JN.usx"), QByteArray(johnUsx).replace("</para>", ""));
    const ImportResult result = import("broken", dir_.file("usx"));
    EXPECT_EQ(result.exitCode, 1);
    // The message must begin with the broken file's full path followed by a colon, where its place
    // follows.
    EXPECT_TRUE(result.err.contains(QString::fromStdString(dir_.file("usx/064-3JN.usx:")))) << result.err.toStdString();
    // "absent" means the database file was never created, so even the valid Psalms book was not
    // written.
    EXPECT_EQ(fileHash(dir_.file("scripture.db")), "absent");
}

} // namespace
