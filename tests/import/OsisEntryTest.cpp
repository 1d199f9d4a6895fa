// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// A SWORD module's stored entry is a fragment of OSIS: containers open in one verse and close in
// another, headings are filed before the verse, a glossary may follow the last verse. Its text
// is read by the OSIS rules all the same.

#include "import/sources/OsisSource.h"
#include "import/sources/SwordSource.h"

#include <gtest/gtest.h>

namespace {

// One stored entry, and the text it must read as.
struct Case {
    const char* name;
    const char* entry;
    const char* expected; // nullptr: refused
};

// Removing a note adds no space in any case: the only spaces kept are the entry's own. The last
// three are refused: a tag left open, a reference outside XML's five predefined ones such as
// &nbsp;, and an ampersand that starts no reference.
const Case cases[] = {
    {"an end whose start is in an earlier entry", "He said.</q> Then <w lemma=\"strong:H1\">he</w> went.</l>",
     "He said. Then he went."},
    {"a container that closes in a later entry", "<list> <item type=\"x-indent-1\">Of the sons of Phinehas,",
     "Of the sons of Phinehas,"},
    {"headings filed before the verse",
     "<div type=\"x-milestone\" subType=\"x-preverse\" sID=\"pv1\"/><title>Light</title>"
     "<div sID=\"g1\" type=\"x-p\"/><div type=\"x-milestone\" subType=\"x-preverse\" eID=\"pv1\"/>"
     "Let there be light.",
     "Let there be light."},
    {"what follows the end of the book",
     "Amen.<chapter eID=\"Rev.22\"/> <div eID=\"b1\" osisID=\"Rev\" type=\"book\"/>"
     "<div type=\"glossary\">Aaron</div>",
     "Amen."},
    {"a note with a reference inside, the space after it the entry's own",
     "God<note placement=\"foot\"><reference type=\"annotateRef\">1:1</reference>Elohim</note> created", "God created"},
    {"nothing added between Chinese words", "<w>太初</w><note>注</note><w>有道</w>，<w>道</w>", "太初有道，道"},
    {"no space before a danda", "वचन था<note>टिप्पणी</note>।", "वचन था।"},
    {"character references", "&amp;c. &#x5D0;&#1489;&lt;&gt;&quot;&apos;", "&c. אב<>\"'"},
    {"a quoted '>' inside an attribute", "<w gloss=\"a>b\">word</w>", "word"},
    {"line breaks are white space", "first line<lb/>second<l sID=\"x\"/>third", "first line second third"},
    {"a comment", "a <!-- not text --> b", "a b"},
    {"nothing but a note", "<note>only</note>", ""},
    {"a tag that never closes", "text <w lemma=\"x\"", nullptr},
    {"an unknown character reference", "a &nbsp; b", nullptr},
    {"a bare ampersand", "a & b", nullptr},
};

// A refused entry must give no text and must leave a non-empty problem; its wording is not checked
// here.
TEST(OsisEntry, FragmentsReadByTheOsisRules)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        const std::optional<QString> text = import::osisEntryText(QString::fromUtf8(c.entry), &problem);
        if (c.expected) {
            ASSERT_TRUE(text.has_value()) << problem.toStdString();
            EXPECT_EQ(*text, QString::fromUtf8(c.expected));
        } else {
            EXPECT_FALSE(text.has_value()) << text.value_or(QString()).toStdString();
            EXPECT_FALSE(problem.isEmpty());
        }
    }
}

// Stored entries whose source lost the space after a note or added words, and entries whose words
// touch on purpose: only the first get a space back.
struct LostSpaceCase {
    const char* name;
    const char* entry;
    const char* expected;
};

// A space is put back only where a note or </transChange> is directly followed by a <w> that
// carries a lemma. A bare <w>, a word ending in a zero-width non-joiner, a maqaf, Chinese words,
// and a space that is already there all leave the entry unchanged.
const LostSpaceCase lostSpaceCases[] = {
    {"a note between two Strong's words",
     "<w lemma=\"strong:H1\">God</w><note>Elohim</note><w lemma=\"strong:H2\">made</w> <w>it</w>",
     "<w lemma=\"strong:H1\">God</w><note>Elohim</note> <w lemma=\"strong:H2\">made</w> <w>it</w>"},
    {"after a comma and a closing quote", "<w>said</w>,”<note>n</note><w lemma=\"strong:H3\">and</w> <w>went</w>",
     "<w>said</w>,”<note>n</note> <w lemma=\"strong:H3\">and</w> <w>went</w>"},
    {"after added words", "<w>que</w> es</transChange><w lemma=\"strong:H4\">Ramat</w> <w>y</w>",
     "<w>que</w> es</transChange> <w lemma=\"strong:H4\">Ramat</w> <w>y</w>"},
    {"a Korean particle, a bare word", "<w>하나님</w><note>주</note><w>께서</w> <w>말씀</w>",
     "<w>하나님</w><note>주</note><w>께서</w> <w>말씀</w>"},
    {"a Persian zero-width non-joiner", "<w lemma=\"a\">به\u200C</w><note>ن</note><w lemma=\"b\">وسیله</w> <w>آمد</w>",
     "<w lemma=\"a\">به\u200C</w><note>ن</note><w lemma=\"b\">وسیله</w> <w>آمد</w>"},
    {"a Hebrew maqaf", "<w lemma=\"a\">אֶת</w>־<note type=\"crossReference\">x</note><w lemma=\"b\">הָא֖וֹר</w> <w>כִּי</w>",
     "<w lemma=\"a\">אֶת</w>־<note type=\"crossReference\">x</note><w lemma=\"b\">הָא֖וֹר</w> <w>כִּי</w>"},
    {"Chinese words that touch everywhere", "<w lemma=\"a\">太初</w><note>注</note><w lemma=\"b\">有道</w>",
     "<w lemma=\"a\">太初</w><note>注</note><w lemma=\"b\">有道</w>"},
    {"the space already there", "<w>God</w><note>n</note> <w lemma=\"a\">made</w> <w>it</w>",
     "<w>God</w><note>n</note> <w lemma=\"a\">made</w> <w>it</w>"},
};

// restoreLostSpaces takes markup and returns markup, so each result is compared tag for tag, not
// as reduced text.
TEST(OsisEntry, SpacesGoBackOnlyWhereTheSourceLostThem)
{
    for (const LostSpaceCase& c : lostSpaceCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import::restoreLostSpaces(QString::fromUtf8(c.entry)), QString::fromUtf8(c.expected));
    }
}

} // namespace
