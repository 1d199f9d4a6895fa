// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The same verses, in the editions' own scripts, through every format: an OSIS file, the same
// file made into a SWORD module (with a conf that names no filters), a USFM folder and a Zefania
// file. A note, a cross reference or markup that is left out adds no space, a poetry line break
// is a space only where the script puts spaces between words, and every format gives the same
// rows.

#include "ImportRunner.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <cstring>
#include <map>

namespace {

// In `source`: ^ a footnote, @ a cross reference, {..} added words, [..] emphasis, <..> a tagged
// word, «..» a word tagged with its Strong's number, / the start of a new poetry line (a verse with
// one is set as poetry); all touch the text beside them exactly as the case has it.
struct ScriptCase {
    const char* name;
    // Label passed to SCOPED_TRACE, so a failing comparison names the case rather than only its
    // index.
    const char* source;
    // The text the imported row must hold: the source with every marker removed, its white space
    // runs collapsed to one space and its ends trimmed.
    const char* expected;
};

// A case's position sets its verse: case i becomes Genesis 1:(i+1). The seventeen cases fill
// verses 1 to 17, and each generator adds a verse 18 holding only a note, which must produce no
// row.
const ScriptCase cases[] = {
    {"Latin: words apart only where the source has a space", "In the beginning God^ created the [heavens]@ and the {earth}.",
     "In the beginning God created the heavens and the earth."},
    {"Latin: a note before a comma", "God saw the light^, and saw that it was good.",
     "God saw the light, and saw that it was good."},
    {"Devanagari: no space before the danda", "आदि में वचन था^। और वचन परमेश्वर के साथ {था}@।",
     "आदि में वचन था। और वचन परमेश्वर के साथ था।"},
    {"Chinese: no spaces, fullwidth punctuation", "太初有道^，道与神同在，道就是神。万物是藉着{他}造的@。",
     "太初有道，道与神同在，道就是神。万物是藉着他造的。"},
    {"Tibetan: tsheg and shad", "ཐོག་མར་^གསུང་[ཡོད]@།", "ཐོག་མར་གསུང་ཡོད།"},
    {"Arabic: Arabic comma and question mark", "في البدء كان الكلمة^، والكلمة كان عند {الله}@؟",
     "في البدء كان الكلمة، والكلمة كان عند الله؟"},
    {"Hebrew: maqaf and sof pasuq", "בְּרֵאשִׁית בָּרָא אֱלֹהִים^ אֵת הַשָּׁמַיִם וְאֵת^־{הָאָרֶץ}@׃", "בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם וְאֵת־הָאָרֶץ׃"},
    {"Thai: no spaces between words", "ในปฐมกาล^พระเจ้าทรง[เนรมิต]สร้างฟ้า{และ}แผ่นดินโลก@",
     "ในปฐมกาลพระเจ้าทรงเนรมิตสร้างฟ้าและแผ่นดินโลก"},
    {"white space runs collapse, the ends are trimmed", "  Darkness \t was\n on the  deep.^ ", "Darkness was on the deep."},
    {"Latin poetry: a line break is a space", "The Lord is my shepherd;^/I shall not {want}.",
     "The Lord is my shepherd; I shall not want."},
    {"Japanese poetry: lines join without a space", "主は羊飼い、/わたしには何も欠けることが[ない]。",
     "主は羊飼い、わたしには何も欠けることがない。"},
    {"Chinese poetry: lines join without a space, a note at the line's end", "耶和华是我的牧者，^/我必不至{缺乏}。@",
     "耶和华是我的牧者，我必不至缺乏。"},
    {"Korean poetry: Hangul lines keep their space", "여호와는 나의 목자시니^/내게 부족함이 없으리로다",
     "여호와는 나의 목자시니 내게 부족함이 없으리로다"},
    // Tagged words apart elsewhere in the verse; the words around a note touch on purpose.
    {"Korean: a note between a noun and its particle", "<하나님>^<께서> <빛을> <만드셨다>.", "하나님께서 빛을 만드셨다."},
    {"Persian: a note after a zero-width non-joiner", "«به\u200C»^«وسیلهٔ» «کلام» «آمد».", "به\u200Cوسیلهٔ کلام آمد."},
    {"Hebrew with niqqud: a cross reference after a maqaf", "«אֶת»־@«הָא֖וֹר» «כִּי»־^«טֽוֹב»׃", "אֶת־הָא֖וֹר כִּי־טֽוֹב׃"},
    {"Latin: tagged words, the space after the note the source's own", "«God»^ «made» «the» «light».",
     "God made the light."},
};

// The strings one format substitutes for each marker in a case's source. An empty string makes the
// marker vanish, as Zefania does with plain tagged words, so the word shows as bare text.
struct Markup {
    const char* note;
    const char* crossReference;
    const char* addedStart;
    const char* addedEnd;
    const char* emphasisStart;
    const char* emphasisEnd;
    const char* wordStart;
    const char* wordEnd;
    const char* strongsWordStart;
    const char* strongsWordEnd;
    // Around a verse set as poetry, and between two of its lines.
    const char* poetryStart;
    const char* lineBreak;
    const char* poetryEnd;
};

// Builds one verse body in a given format by swapping each marker character for the format's
// string and copying everything else as it is. For example, "God^ created" with osisMarkup becomes
// "God<note placement=\"foot\">…</note> created". The space stays outside the note, so any extra
// space in the row would come from the importer.
QString render(const char* source, const Markup& markup)
{
    QString out;
    // The loop walks UTF-16 code units. Every marker, « and » included, is a single unit, so a
    // plain switch on c.unicode() is enough.
    for (const QChar c : QString::fromUtf8(source)) {
        switch (c.unicode()) {
        case '^':
            out += QString::fromUtf8(markup.note);
            break;
        case '@':
            out += QString::fromUtf8(markup.crossReference);
            break;
        case '{':
            out += QString::fromUtf8(markup.addedStart);
            break;
        case '}':
            out += QString::fromUtf8(markup.addedEnd);
            break;
        case '[':
            out += QString::fromUtf8(markup.emphasisStart);
            break;
        case ']':
            out += QString::fromUtf8(markup.emphasisEnd);
            break;
        case '<':
            out += QString::fromUtf8(markup.wordStart);
            break;
        case '>':
            out += QString::fromUtf8(markup.wordEnd);
            break;
        // u'«' is a char16_t literal, so it compares directly with the QChar's UTF-16 value.
        case u'«':
            out += QString::fromUtf8(markup.strongsWordStart);
            break;
        case u'»':
            out += QString::fromUtf8(markup.strongsWordEnd);
            break;
        // Only the break between two lines comes from here. The wrapper around the whole verse is
        // added after the loop, once it is known whether the verse has any line break.
        case '/':
            out += QString::fromUtf8(markup.lineBreak);
            break;
        // Spaces, tabs and newlines are copied unchanged, so collapsing and trimming them is left
        // entirely to the importer.
        default:
            out += c;
        }
    }
    // The search runs on the raw UTF-8 bytes. This is safe to rely on because '/' is ASCII, and
    // UTF-8 multibyte sequences never contain its byte. Any verse with a line break is wrapped as
    // poetry.
    if (std::strchr(source, '/'))
        out = QString::fromUtf8(markup.poetryStart) + out + QString::fromUtf8(markup.poetryEnd);
    return out;
}

// The note text mixes three scripts. If any of it leaked into a row, the row would differ from the
// expected text whatever the case's script. Each poetry line break closes one <l> and opens the
// next inside the same <lg>.
const Markup osisMarkup = {"<note placement=\"foot\">टिप्पणी note 注</note>",
                           "<note type=\"crossReference\"><reference osisRef=\"John.1.1\">John 1:1</reference></note>",
                           "<transChange type=\"added\">",
                           "</transChange>",
                           "<hi type=\"italic\">",
                           "</hi>",
                           "<w>",
                           "</w>",
                           "<w lemma=\"strong:H7225\">",
                           "</w>",
                           "<lg><l>",
                           "</l>\n<l>",
                           "</l></lg>"};
// The space after "\\add", "\\it" and "\\w" separates the marker from the word and is not part of
// the text. A Strong's word closes with its attribute after a bar, "\\w word|strong=…\\w*". Poetry
// starts a \\q1 line right after the verse number, and each break opens a \\q2 line.
const Markup usfmMarkup = {"\\f + \\fr 1:1 \\ft टिप्पणी note 注\\f*",
                           "\\x - \\xo 1:1 \\xt John 1:1\\x*",
                           "\\add ",
                           "\\add*",
                           "\\it ",
                           "\\it*",
                           "\\w ",
                           "\\w*",
                           "\\w ",
                           "|strong=\"H7225\"\\w*",
                           "\n\\q1 ",
                           "\n\\q2 ",
                           ""};
// Zefania marks added words and emphasis with the same STYLE element. Plain tagged words get no
// element at all, and poetry has no wrapper: only the break between lines is marked.
const Markup zefaniaMarkup = {"<NOTE type=\"x-studynote\">टिप्पणी note 注</NOTE>",
                              "<XREF mscope=\"43;1;1\"/>",
                              "<STYLE css=\"font-style:italic\">",
                              "</STYLE>",
                              "<STYLE fs=\"italic\">",
                              "</STYLE>",
                              "",
                              "",
                              "<gr str=\"7225\">",
                              "</gr>",
                              "",
                              "<BR art=\"x-nl\"/>",
                              ""};

// Psalm 23:3-4, stored once: one row under verse 3. A verse of nothing but a note: no row.
const char* const rangeText = "He restores my soul.";

// Builds Genesis 1 from the cases plus the note-only verse. It also builds Psalm 23 with verses 1,
// the range 3–4 given as two space-separated osisIDs in one element, and 5. Verse 2 is absent.
QByteArray osisFile()
{
    QString verses;
    int number = 1;
    for (const ScriptCase& c : cases)
        verses += QStringLiteral("<verse osisID=\"Gen.1.%1\">%2</verse>\n").arg(number++).arg(render(c.source, osisMarkup));
    // number was already advanced past the last case by the loop, so the note-only verse follows
    // directly: verse 18 with the seventeen cases.
    verses += QStringLiteral("<verse osisID=\"Gen.1.%1\">%2</verse>\n").arg(number).arg(QString::fromUtf8(osisMarkup.note));
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<osis xmlns=\"http://www.bibletechnologies.net/2003/OSIS/namespace\">\n"
                           "<osisText osisIDWork=\"Scripts\" xml:lang=\"en\">\n"
                           "<header><work osisWork=\"Scripts\"><title>Scripts</title></work></header>\n"
                           "<div type=\"book\" osisID=\"Gen\"><chapter osisID=\"Gen.1\">\n")
            + verses
            + QStringLiteral("</chapter></div>\n<div type=\"book\" osisID=\"Ps\"><chapter osisID=\"Ps.23\">\n"
                             "<verse osisID=\"Ps.23.1\">The Lord is my shepherd.</verse>\n"
                             "<verse osisID=\"Ps.23.3 Ps.23.4\">%1</verse>\n"
                             "<verse osisID=\"Ps.23.5\">You prepare a table.</verse>\n"
                             "</chapter></div>\n</osisText>\n</osis>\n")
                  .arg(QString::fromUtf8(rangeText)))
        .toUtf8();
}

// Every case becomes a "\\v N" line under a single \\p. A poetry case then carries its own
// \\q1/\\q2 lines inside the verse.
QByteArray usfmGenesis()
{
    QString text = QStringLiteral("\\id GEN Scripts\n\\c 1\n\\p\n");
    int number = 1;
    for (const ScriptCase& c : cases)
        text += QStringLiteral("\\v %1 %2\n").arg(number++).arg(render(c.source, usfmMarkup));
    // The note-only verse, numbered just after the last case as in the OSIS file.
    text += QStringLiteral("\\v %1 %2\n").arg(number).arg(QString::fromUtf8(usfmMarkup.note));
    return text.toUtf8();
}

// The range is written as "\\v 3-4", the USFM counterpart of the OSIS double osisID and the
// Zefania vnumber "3-4".
QByteArray usfmPsalms()
{
    return QByteArray("\\id PSA\n\\c 23\n\\q1\n\\v 1 The Lord is my shepherd.\n\\q1\n\\v 3-4 ") + rangeText
           + "\n\\q1\n\\v 5 You prepare a table.\n";
}

// Books are numbered here rather than named. bnumber 1 and 19 must come out as the Genesis and
// Psalms rows that expectedRows lists.
QByteArray zefaniaFile()
{
    QString verses;
    int number = 1;
    for (const ScriptCase& c : cases)
        verses += QStringLiteral("<VERS vnumber=\"%1\">%2</VERS>\n").arg(number++).arg(render(c.source, zefaniaMarkup));
    verses += QStringLiteral("<VERS vnumber=\"%1\">%2</VERS>\n").arg(number).arg(QString::fromUtf8(zefaniaMarkup.note));
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLBIBLE biblename=\"Scripts\">\n"
                           "<BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"1\">\n")
            + verses
            + QStringLiteral("</CHAPTER></BIBLEBOOK>\n<BIBLEBOOK bnumber=\"19\"><CHAPTER cnumber=\"23\">\n"
                             "<VERS vnumber=\"1\">The Lord is my shepherd.</VERS>\n<VERS vnumber=\"3-4\">%1</VERS>\n"
                             "<VERS vnumber=\"5\">You prepare a table.</VERS>\n</CHAPTER></BIBLEBOOK>\n</XMLBIBLE>\n")
                  .arg(QString::fromUtf8(rangeText)))
        .toUtf8();
}

// Lists the rows in the order the comparison expects. The note-only Genesis verse gets no row, and
// the 3–4 range is a single row under verse 3 with no row for verse 4.
std::vector<Row> expectedRows()
{
    std::vector<Row> rows;
    int number = 1;
    for (const ScriptCase& c : cases)
        rows.emplace_back("Genesis", 1, number++, c.expected);
    rows.emplace_back("Psalms", 23, 1, "The Lord is my shepherd.");
    rows.emplace_back("Psalms", 23, 3, rangeText);
    rows.emplace_back("Psalms", 23, 5, "You prepare a table.");
    return rows;
}

TEST(ImportScripts, EveryFormatGivesTheSourcesOwnTextAndTheSameRows)
{
    TempDir dir;
    writeFile(dir.file("scripts.osis.xml"), osisFile());
    writeFile(dir.file("scripts.zefania.xml"), zefaniaFile());
    // The usfm folder has to exist before the two book files are written into it.
    QDir().mkpath(QString::fromStdString(dir.file("usfm")));
    writeFile(dir.file("usfm/01-GEN.usfm"), usfmGenesis());
    writeFile(dir.file("usfm/19-PSA.usfm"), usfmPsalms());
    // The conf osis2mod's users write first: no GlobalOptionFilter lines at all.
    const std::string sword = dir.file("sword");
    // makeSwordModule returns an empty string when the module was built, which is what the
    // assertions check. All three modules go under the same sword directory.
    const std::string made = makeSwordModule(sword, dir.file("scripts.osis.xml"), "Scripts",
                                             "SourceType=OSIS\nEncoding=UTF-8\nLang=en\nDescription=Scripts\n");
    ASSERT_EQ(made, "");
    // The same compressed, as CrossWire's modules are, whose entries are read from their blocks.
    ASSERT_EQ(makeSwordModule(sword, dir.file("scripts.osis.xml"), "ScriptsZ",
                              "SourceType=OSIS\nEncoding=UTF-8\nLang=en\nDescription=Scripts\n", ModuleStorage::Compressed),
              "");
    // And enciphered, its key in its conf: the entries are deciphered as SWORD reads them.
    ASSERT_EQ(makeSwordModule(sword, dir.file("scripts.osis.xml"), "ScriptsC",
                              "SourceType=OSIS\nEncoding=UTF-8\nLang=en\nDescription=Scripts\nCipherKey="
                                  + QByteArray(testCipherKey) + "\n",
                              ModuleStorage::Enciphered),
              "");

    // One database is shared by all runs. Each source imports into its own table, named by its key
    // in sources.
    const std::string database = dir.file("scripts.db");
    // The three SWORD sources are given by module name, not path, and are found through the
    // SWORD_PATH set for each run. The other sources are file or folder paths.
    const std::map<std::string, std::string> sources = {
        {"osis", dir.file("scripts.osis.xml")}, {"sword", "Scripts"},       {"sword_compressed", "ScriptsZ"},
        {"sword_enciphered", "ScriptsC"},       {"usfm", dir.file("usfm")}, {"zefania", dir.file("scripts.zefania.xml")},
    };
    const std::vector<Row> expected = expectedRows();
    // std::map visits the tables in key order: osis, sword, sword_compressed, sword_enciphered,
    // usfm, then zefania.
    for (const auto& [table, source] : sources) {
        SCOPED_TRACE(table);
        // The arguments are the options, then the database, table and source. SWORD_PATH and HOME
        // both point into the temporary directory.
        const ImportResult result
            = runImport(ImportRun{{"--any-table", "--book-names", "en", QString::fromStdString(database),
                                   QString::fromStdString(table), QString::fromStdString(source)},
                                  {QStringLiteral("SWORD_PATH=") + QString::fromStdString(sword),
                                   QStringLiteral("HOME=") + QString::fromStdString(dir.path())},
                                  {},
                                  {}});
        // The importer's stderr is shown only when the exit code is not zero.
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const std::vector<Row> rows = readRows(database, table);
        // Comparing one case at a time ties a failure to its case name. ASSERT_LT stops the loop
        // before it reads past a short result.
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            ASSERT_LT(i, rows.size());
            EXPECT_EQ(rows[i], expected[i]);
        }
        // The full comparison also covers what the per-case loop skips: the three Psalms rows, and
        // the absence of rows for the note-only verse and for verse 4.
        EXPECT_EQ(rows, expected);
    }
}

} // namespace
