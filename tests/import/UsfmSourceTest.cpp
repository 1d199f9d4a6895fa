// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// USFM as it is published: milestones, word attributes, nested and linking markers, ruby, verse
// parts. A verse keeps its source's own text and white space; a removed note or marker never
// adds a space, in any script.

#include "ImportRunner.h"

#include "support/TempDir.h"

#include "import/ImportError.h"
#include "import/sources/UsfmSource.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <string>
#include <vector>

namespace {

using Verse = std::tuple<int, int, std::u16string>; // chapter, verse, text

// Parses one in-memory book under the name test.usfm, so every error message starts with that name
// and a line:column. It then flattens the verses of all books into (chapter, verse, text) in parse
// order. An ImportError from readUsfmBook passes straight out to the caller.
std::vector<Verse> versesOf(const QByteArray& usfm)
{
    import::ScriptureText text;
    import::readUsfmBook(QStringLiteral("test.usfm"), usfm, text);
    std::vector<Verse> verses;
    for (const import::SourceBook& book : text.books)
        for (const import::SourceVerse& v : book.verses)
            verses.emplace_back(v.chapter, v.verse, v.text.toStdU16String());
    return verses;
}

// One markup fixture: the body is appended to a fixed heading, so every case starts inside
// paragraph one of Genesis chapter 1.
struct Case {
    const char* name;
    const char* body; // after "\id GEN\n\c 1\n\p\n"
    // The verses in the order the parser must produce them; a verse that should give no row is
    // simply absent.
    std::vector<Verse> expected;
};

// Spacing is compared exactly. In the verse-parts case, "\v 1a" and "\v 1b" join into verse 1. "\v
// 4-5a He saw" is stored under 4, and "\v 5b" continues it, so the result is 4 = "He saw that it
// was good." with no row for verse 5. In the whitespace case, "a \t b\r\n\r\n  c" becomes "a b c".
const Case cases[] = {
    {"quotation milestones with a speaker",
     "\\v 1 He asked, \\qt-s |who=\"Pilate\"\\*“What is truth?”\\qt-e\\* and went out.",
     {{1, 1, u"He asked, “What is truth?” and went out."}}},
    {"chunk milestones, with and without ends",
     "\\v 1 In the beginning\\ts\\*\n\\v 2 \\ts-s |sid=\"c1\"\\*the earth\\ts-e\\* was empty.\n\\ts\n\\v 3 Light.",
     {{1, 1, u"In the beginning"}, {1, 2, u"the earth was empty."}, {1, 3, u"Light."}}},
    {"alignment milestones around words, nested, punctuation right after",
     "\\v 1 \\zaln-s |x-strong=\"H7225\" x-lemma=\"רֵאשִׁית\" x-content=\"בְּרֵאשִׁ֖ית\"\\*\\w In|x-occurrence=\"1\" "
     "x-occurrences=\"1\"\\w*\n\\w the|x-occurrence=\"1\" x-occurrences=\"1\"\\w*\n\\zaln-s |x-strong=\"H1\"\\*"
     "\\w beginning|x-occurrence=\"1\" x-occurrences=\"1\"\\w*\\zaln-e\\*\\zaln-e\\*,\n\\zaln-s |x-strong=\"H430\"\\*"
     "\\w God|x-occurrence=\"1\" x-occurrences=\"1\"\\w*\\zaln-e\\*",
     {{1, 1, u"In the beginning, God"}}},
    {"keyword milestones", "\\v 1 \\k-s |key=\"恩典\"\\*恩典\\k-e\\*是白白得來的。", {{1, 1, u"恩典是白白得來的。"}}},
    {"Hebrew words with attributes, a default attribute, maqaf and sof pasuq",
     "\\v 1 \\w בְּרֵאשִׁית|lemma=\"רֵאשִׁית\" strong=\"H7225\" x-morph=\"He,R:Ncfsa\"\\w* \\w בָּרָא|strong=\"H1254\"\\w* "
     "\\w אֱלֹהִים|אֱלֹהִים\\w* אֵת \\w כָּל|strong=\"H3605\"\\w*־\\w הָאָרֶץ|strong=\"H776\"\\w*׃",
     {{1, 1, u"בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת כָּל־הָאָרֶץ׃"}}},
    {"nested character markers",
     "\\v 1 \\wj I am \\+nd Lord\\+nd* your God, \\+w holy|strong=\"H6918\"\\+w*.\\wj*",
     {{1, 1, u"I am Lord your God, holy."}}},
    {"figures, both forms",
     "\\v 1 Peter\\fig Peter fishing|src=\"peter.jpg\" size=\"col\" ref=\"1:1\"\\fig* went\\fig "
     "Nets|nets.jpg|col||©|Nets|1:1\\fig*.",
     {{1, 1, u"Peter went."}}},
    {"links keep their text",
     "\\v 1 See \\jmp the map|link-href=\"#map1\"\\jmp* and \\xt 創 1:1|link-href=\"GEN 1:1\"\\xt*.",
     {{1, 1, u"See the map and 創 1:1."}}},
    {"ruby: the base text without its gloss",
     "\\v 1 \\rb 太初|tài chū\\rb*有\\rb 道|gloss=\"dào\"\\rb*，",
     {{1, 1, u"太初有道，"}}},
    {"alternate and published verse numbers",
     "\\v 1 \\va 2\\va*\\vp 1b\\vp*In the beginning\\vp 1c\\vp* was the word.",
     {{1, 1, u"In the beginning was the word."}}},
    {"tilde is a no-break space",
     "\\v 1 Il dit~: «~Va~» à M.~Dupont.",
     {{1, 1, u"Il dit\u00A0: «\u00A0Va\u00A0» à M.\u00A0Dupont."}}},
    {"an optional break is no text, Thai without spaces",
     "\\v 1 ในปฐมกาล//พระเจ้าทรงเนรมิต//สร้างฟ้าและแผ่นดิน",
     {{1, 1, u"ในปฐมกาลพระเจ้าทรงเนรมิตสร้างฟ้าและแผ่นดิน"}}},
    {"Thai: a note between words adds nothing",
     "\\v 1 ในปฐมกาล\\f + \\fr 1:1 \\ft หมายเหตุ\\f*พระเจ้า",
     {{1, 1, u"ในปฐมกาลพระเจ้า"}}},
    {"Devanagari: a note before the danda",
     "\\v 1 आदि में वचन था\\f + \\fr 1:1 \\ft यूनानी: लोगोस\\f*।",
     {{1, 1, u"आदि में वचन था।"}}},
    {"Chinese: notes and cross references before fullwidth punctuation",
     "\\v 1 太初有道\\f + \\ft 或作：話\\f*，道與神同在\\x - \\xo 1:1 \\xt 創 1:1\\x*，道就是神。",
     {{1, 1, u"太初有道，道與神同在，道就是神。"}}},
    {"Chinese: added words and the divine name add no spaces",
     "\\v 1 他\\add 就\\add*說：「我是\\nd 耶和華\\nd*。」",
     {{1, 1, u"他就說：「我是耶和華。」"}}},
    {"Chinese poetry: lines join without a space, Latin lines with one",
     "\\q1 \\v 1 耶和華是我的牧者，\n\\q2 我必不致缺乏。\n\\q1\n\\v 2 The Lord is my shepherd;\n\\q2 I shall not want.",
     {{1, 1, u"耶和華是我的牧者，我必不致缺乏。"}, {1, 2, u"The Lord is my shepherd; I shall not want."}}},
    {"Tibetan: tsheg and shad around notes and words",
     "\\v 1 ཐོག་མར་\\f + \\ft མཆན།\\f*\\w གསུང་|strong=\"G3056\"\\w*ཡོད།\\x - \\xt 1:1\\x* ཞེས།",
     {{1, 1, u"ཐོག་མར་གསུང་ཡོད། ཞེས།"}}},
    {"Arabic: comma and question mark after notes",
     "\\v 1 قالَ\\f + \\ft حرفيا\\f*، ثُمَّ مَضَى\\x - \\xt تك 1:1\\x*؟",
     {{1, 1, u"قالَ، ثُمَّ مَضَى؟"}}},
    {"white space runs made one, the ends trimmed",
     "\\v 1   a \t b\r\n\r\n  c  \n\\v 2 \\f + \\ft note\\f* d \\f + \\ft note\\f*",
     {{1, 1, u"a b c"}, {1, 2, u"d"}}},
    {"verse parts join one row",
     "\\v 1a 太初有道，\n\\v 1b 道與神同在。\n\\v 2 這道太初與神同在。\n\\v 3a Let there be light:\n\\s1 Light\n\\p\n"
     "\\v 3b and there was light.\n\\v 4-5a He saw\n\\v 5b that it was good.\n\\v 6 Evening.",
     {{1, 1, u"太初有道，道與神同在。"},
      {1, 2, u"這道太初與神同在。"},
      {1, 3, u"Let there be light: and there was light."},
      {1, 4, u"He saw that it was good."},
      {1, 6, u"Evening."}}},
    {"headings, titles and notes spanning them are left out",
     "\\v 1 a\n\\s1 Heading \\f + \\ft note\\f*\n\\r (Mark 1:1)\n\\p\n\\v 2 b\n\\c 2\n\\cl Chapter Two\n\\d "
     "Title\n\\q1\n\\v 1 c",
     {{1, 1, u"a"}, {1, 2, u"b"}, {2, 1, u"c"}}},
    {"a sidebar is study content, left out whole",
     "\\v 1 하나님이 빛을 만드셨다.\n\\esb \\cat 해설\\cat*\n\\ms 빛에 대하여\n\\p 빛은 첫째 날에 \\f + \\ft "
     "주\\f*왔다.\n\\esbe\n"
     "\\p\n\\v 2 어둠이 물러갔다.",
     {{1, 1, u"하나님이 빛을 만드셨다."}, {1, 2, u"어둠이 물러갔다."}}},
    {"verse text goes on after a sidebar",
     "\\v 1 first half\n\\esb\n\\p aside\n\\esbe\nsecond half",
     {{1, 1, u"first half second half"}}},
};

// Titles, headings and introductions before a chapter's first verse are not verse text, in any of
// their forms; nothing is refused or kept.
TEST(UsfmSource, TitlesAndIntroductionsBeforeTheFirstVerse)
{
    // The chapter is 3, and the only expected row is 3:1. Everything between \id and \v 1,
    // including introduction paragraphs that hold \ior references, is dropped without an error.
    const QByteArray usfm = "\\id PSA A test\n\\usfm 3.0\n\\ide UTF-8\n\\rem checked\n\\h 시편\n\\toc1 시편\n\\mt1 시편\n"
                            "\\imt 들어가는 말\n\\is 개요\n\\ip 이 책은 노래를 모은다 \\ior 1:1-2:3\\ior*.\n\\iot 차례\n"
                            "\\io1 첫째 권 \\ior 1-41\\ior*\n\\ie\n\\c 3\n\\cl 제3편\n\\ms 제1권\n\\s1 다윗의 노래\n"
                            "\\d 다윗이 아들을 피할 때에 지은 시\n\\q1\n\\v 1 여호와여 나의 대적이 어찌 그리 많은지요";
    EXPECT_EQ(versesOf(usfm), (std::vector<Verse>{{3, 1, u"여호와여 나의 대적이 어찌 그리 많은지요"}}));
}

// Line ends and encodings a USFM editor may save: the same verses, and the same places in messages.
TEST(UsfmSource, EveryLineEndAndUtf16WithItsMark)
{
    const QString book = QStringLiteral("\\id GEN\n\\c 1\n\\p\n\\v 1 태초에\n\\v 2 빛이 있으라\n\\c 2\n\\p\n\\v 1 그리하여");
    const std::vector<Verse> expected = {{1, 1, u"태초에"}, {1, 2, u"빛이 있으라"}, {2, 1, u"그리하여"}};
    // Replaces each LF with the given ending. With "\r\n" one LF becomes two characters, yet the
    // parser must still count one line, which the :9:1 place below checks.
    auto lineEnds = [](QString text, const char* end) { return text.replace(QLatin1Char('\n'), QLatin1String(end)); };
    // Writes the byte order mark and then each QString code unit as two bytes in the chosen order;
    // for example '\' (U+005C) becomes 5C 00 little-endian and 00 5C big-endian. Characters
    // outside the BMP are already two code units in a QString.
    auto utf16 = [](const QString& text, bool littleEndian) {
        QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            bytes += littleEndian ? low : high;
            bytes += littleEndian ? high : low;
        }
        return bytes;
    };
    // Each form pairs a label for SCOPED_TRACE with an encoder from the same text to the bytes a
    // file would hold.
    const struct {
        const char* name;
        std::function<QByteArray(const QString&)> encode;
    } forms[] = {
        {"LF", [](const QString& t) { return t.toUtf8(); }},
        {"CR", [&](const QString& t) { return lineEnds(t, "\r").toUtf8(); }},
        {"CR LF", [&](const QString& t) { return lineEnds(t, "\r\n").toUtf8(); }},
        {"UTF-8 with its mark, CR", [&](const QString& t) { return "\xEF\xBB\xBF" + lineEnds(t, "\r").toUtf8(); }},
        {"UTF-16 LE, CR LF", [&](const QString& t) { return utf16(lineEnds(t, "\r\n"), true); }},
        {"UTF-16 BE, CR", [&](const QString& t) { return utf16(lineEnds(t, "\r"), false); }},
    };
    // Each form is parsed twice. The plain book must give the expected verses, and the copy with a
    // duplicate 2:1 appended must throw. A throw skips ADD_FAILURE, so reaching it means the
    // duplicate was accepted.
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        try {
            EXPECT_EQ(versesOf(form.encode(book)), expected);
            versesOf(form.encode(book + QStringLiteral("\n\\v 1 again")));
            ADD_FAILURE() << "a verse twice accepted";
        } catch (const import::ImportError& e) {
            // The same test.usfm:9:1 place is required for CR, CR LF, a UTF-8 mark and both UTF-16
            // orders, so line counting must not depend on the encoding or the line end.
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QLatin1String("test.usfm:9:1: Gen 2:1 appears twice")))
                << e.what();
        }
    }
    // An odd byte at the end, or half a surrogate pair, is no UTF-16 text.
    for (const QByteArray& bytes : {utf16(book, true) + 'x', utf16(book, true) + QByteArray("\x00\xD8\x41\x00", 4)}) {
        // Both inputs start as a valid little-endian book. Each must be refused with a message
        // that suggests saving as UTF-8, rather than being decoded with replacement characters.
        try {
            versesOf(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const import::ImportError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("save it as UTF-8"))) << e.what();
        }
    }
}

// A book in two files of one folder: both are named.
TEST(UsfmSource, ABookTwiceNamesBothFiles)
{
    import::ScriptureText text;
    import::readUsfmBook(QStringLiteral("01-GEN.usfm"), "\\id GEN\n\\c 1\n\\v 1 a", text);
    try {
        import::readUsfmBook(QStringLiteral("01-GEN-copy.usfm"), "\\rem copy\n\\id GEN\n\\c 1\n\\v 1 a", text);
        ADD_FAILURE() << "accepted";
    } catch (const import::ImportError& e) {
        EXPECT_EQ(std::string(e.what()), "01-GEN-copy.usfm:2:1: book Gen appears twice (first at 01-GEN.usfm:1:1)");
    }
}

// A case that throws is reported with its message and the loop goes on, so one broken case does
// not hide the results of the rest.
TEST(UsfmSource, MarkupIsLeftOutWithoutAddingSpaces)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            EXPECT_EQ(versesOf(QByteArray("\\id GEN\n\\c 1\n\\p\n") + c.body), c.expected);
        } catch (const import::ImportError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// One input that must be rejected, and a pattern its error message has to contain.
struct Refusal {
    const char* name;
    const char* usfm;
    // Searched anywhere in the message. Patterns start with ^ where the file:line:column prefix
    // must match exactly. Backslashes are doubled twice, once for C++ and once for the regex, so
    // "\\\\id" matches the text \id.
    const char* message; // a regular expression
};

const Refusal refusals[] = {
    {"an unknown book code, with its line", "\\usfm 3.0\n\\id GNE Genesis\n\\c 1\n\\v 1 a",
     "^test\\.usfm:2:1: \\\\id names the unknown book code \"GNE\""},
    {"no book code", "\\id\n\\c 1\n\\v 1 a", "^test\\.usfm:1:1: \\\\id names no book"},
    {"a milestone's attributes never closed", "\\id GEN\n\\c 1\n\\v 1 a \\qt-s |who=\"Pilate\" b\n\\v 2 c",
     "^test\\.usfm:3:8: the attributes of \\\\qt-s are never closed"},
    {"a lone closing of a milestone", "\\id GEN\n\\c 1\n\\v 1 a \\* b",
     "^test\\.usfm:3:8: a backslash that starts no marker"},
    {"a note never closed", "\\id GEN\n\\c 1\n\\v 1 a\\f + \\ft note\n\\v 2 b", "^test\\.usfm:3:7: \\\\f is never closed"},
    {"a note never closed at the end", "\\id GEN\n\\c 1\n\\v 1 a\\x - b", "^test\\.usfm:3:7: \\\\x is never closed"},
    {"a verse part that is no number", "\\id GEN\n\\c 1\n\\v 1ab2 a", "\\\\v needs a verse number, not \"1ab2\""},
    {"a second copy of a verse", "\\id GEN\n\\c 1\n\\v 1 a\n\\v 1 b", "^test\\.usfm:4:1: Gen 1:1 appears twice"},
    {"a chapter's text with no verse marker", "\\id GEN\n\\c 1\n\\v 1 a\n\\c 2\n\\p\nAnd so it was.",
     "^test\\.usfm:6:1: text outside any verse \\(\"And so it was\\.\"\\)"},
    {"text before the first verse in a paragraph", "\\id GEN\n\\c 1\n\\p 빛이 있으라\n\\v 1 a",
     "^test\\.usfm:3:4: text outside any verse"},
    {"a sidebar never closed", "\\id GEN\n\\c 1\n\\v 1 a\n\\esb\n\\p aside\n\\v 2 b",
     "^test\\.usfm:4:1: \\\\esb is never closed with \\\\esbe"},
    {"a sidebar never closed at the end", "\\id GEN\n\\c 1\n\\v 1 a\n\\esb\n\\p aside",
     "^test\\.usfm:4:1: \\\\esb is never closed"},
    {"a lone CR ends the \\id line", "\\id GEN\r\\c 1\r\\p\rtext\r\\v 1 a", "^test\\.usfm:4:1: text outside any verse"},
};

// versesOf must throw for every refusal; the ADD_FAILURE after it is reached only when a broken
// book is accepted.
TEST(UsfmSource, BrokenBooksAreRefusedWithTheirPlace)
{
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        try {
            versesOf(r.usfm);
            ADD_FAILURE() << "accepted";
        } catch (const import::ImportError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QRegularExpression(QString::fromUtf8(r.message))))
                << e.what() << "\nexpected: " << r.message;
        }
    }
}

// Three files go into one text. TOB gives a book, the FRT file with only a paragraph and no
// chapter adds none, and the lowercase code "1ma" is accepted as 1Macc. So exactly two books
// remain, in reading order.
TEST(UsfmSource, BooksOutsideThe66AreNamedAsSwordNamesThem)
{
    import::ScriptureText text;
    import::readUsfmBook(QStringLiteral("tob.usfm"), "\\id TOB\n\\c 1\n\\v 1 a", text);
    import::readUsfmBook(QStringLiteral("frt.usfm"), "\\id FRT\n\\p Preface", text);
    import::readUsfmBook(QStringLiteral("1ma.usfm"), "\\id 1ma\n\\c 1\n\\v 1 b", text);
    ASSERT_EQ(text.books.size(), 2u);
    EXPECT_EQ(text.books[0].osisId, QStringLiteral("Tob"));
    EXPECT_EQ(text.books[0].englishName, QStringLiteral("Tobit"));
    EXPECT_EQ(text.books[1].osisId, QStringLiteral("1Macc"));
    EXPECT_EQ(text.books[1].englishName, QStringLiteral("I Maccabees"));
}

// The fixtures: a word-aligned Hindi book and a plain Chinese one as the distribution sites
// publish them.
const std::string fixtures = PUSTAKORA_USFM_FIXTURES;

// Rows use the (book, chapter, verse, text) form readRows returns. Book names are English because
// both imports below pass --book-names en.
const std::vector<Row> psalm23 = {
    {"Psalms", 23, 1, "耶和華是我的牧者，我必不致缺乏。"},
    {"Psalms", 23, 2, "他使我躺臥在青草地上，領我在可安歇的水邊。"},
    {"Psalms", 23, 3, "他使我的靈魂甦醒，為自己的名引導我走義路。"},
    {"Psalms", 23, 4, "我雖然行過死蔭的幽谷，也不怕遭害，因為你與我同在；你的杖，你的竿，都安慰我。"},
    {"Psalms", 23, 5, "在我敵人面前，你為我擺設筵席；你用油膏了我的頭，使我的福杯滿溢。"},
    {"Psalms", 23, 6, "我一生一世必有恩惠慈愛隨著我；我且要住在耶和華的殿中，直到永遠。"},
};
const std::vector<Row> thirdJohn = {
    {"III John", 1, 1, "मैं प्राचीन, प्रिय गयुस को, जिससे मैं सच्चाई से प्रेम रखता हूँ।"},
    {"III John", 1, 2, "हे प्रिय, मेरी प्रार्थना है कि तू सब बातों में कुशल से रहे और भला चंगा रहे।"},
    {"III John", 1, 3, "क्योंकि जब भाइयों ने आकर तेरी सच्चाई की गवाही दी, तो मैं बहुत आनन्दित हुआ।"},
};

// Each test gets its own TempDir, and db() and rows() both point at scripture.db inside it, so
// tests never see another test's tables.
class UsfmImport : public ::testing::Test {
protected:
    QString db() const { return QString::fromStdString(dir_.file("scripture.db")); }
    std::vector<Row> rows(const char* table) const { return readRows(dir_.file("scripture.db"), table); }

    TempDir dir_;
};

TEST_F(UsfmImport, AFolderOfPublishedBooks)
{
    // The whole program is run on the fixture folder, with its output and exit code captured in
    // ImportResult.
    const ImportResult result = runImport({QStringLiteral("--book-names"), QStringLiteral("en"), db(),
                                           QStringLiteral("bible_china"), QString::fromStdString(fixtures)});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Psalms rows come before III John in the expected table, so the folder's books are stored in
    // that order.
    std::vector<Row> expected = psalm23;
    expected.insert(expected.end(), thirdJohn.begin(), thirdJohn.end());
    EXPECT_EQ(rows("bible_china"), expected);
    // The summary counts 6 Psalm verses plus 3 of III John: 9 rows, 2 books and 2 chapters.
    EXPECT_TRUE(result.out.contains(QStringLiteral(": 9 rows, 2 books, 2 chapters in "))) << result.out.toStdString();
    for (const Row& row : rows("bible_china"))
        EXPECT_EQ(leftoverMarkup(std::get<3>(row)), "") << std::get<3>(row);
}

TEST_F(UsfmImport, OneFileIsAOneBookSource)
{
    // Each single-file source, with the rows it must give and the summary it must print.
    const struct {
        std::string file;
        const std::vector<Row>& expected;
        const char* summary;
    } sources[] = {
        {fixtures + "/64-3JN.usfm", thirdJohn, ": 3 rows, 1 book, 1 chapter in "},
        {fixtures + "/19-PSA.usfm", psalm23, ": 6 rows, 1 book, 1 chapter in "},
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.file);
        // Also under a name that does not say USFM: the first marker does.
        const std::string copy = dir_.file("book.txt");
        QFile::remove(QString::fromStdString(copy));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(s.file), QString::fromStdString(copy)));
        // Both paths go into the same table of the same database, and after each run the table
        // must hold exactly that source's rows. So the second run of a book, and the later run of
        // Psalms after III John, must not leave earlier rows behind.
        for (const std::string& source : {s.file, copy}) {
            const ImportResult result = runImport({QStringLiteral("--book-names"), QStringLiteral("en"), db(),
                                                   QStringLiteral("bible_hindi"), QString::fromStdString(source)});
            ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
            EXPECT_EQ(rows("bible_hindi"), s.expected);
            EXPECT_TRUE(result.out.contains(QLatin1String(s.summary))) << result.out.toStdString();
        }
    }
}

} // namespace
