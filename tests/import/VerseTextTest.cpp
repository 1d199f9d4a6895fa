// Where markup stood between two pieces of verse text: a space between words, none next to
// punctuation; white space runs collapsed; code points kept as they are.

#include "import/VerseText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::u16string raw;   // \1 marks a soft break
    std::u16string expected;
};

const Case cases[] = {
    {"a note between two words keeps them apart", u"God\1created", u"God created"},
    {"a note before punctuation leaves no space", u"twenty gerahs\1); half", u"twenty gerahs); half"},
    {"after a comma, before a word", u"Moses,\1and said", u"Moses, and said"},
    {"before an opening quote", u"he said,\1\u201CGo", u"he said, \u201CGo"},
    {"after an opening mark", u"\u00BF\1no es", u"\u00BFno es"},
    {"before a closing quote", u"Omega,\1\u201D says", u"Omega,\u201D says"},
    {"next to a space already there", u"Bdellium\1 and", u"Bdellium and"},
    {"several marks in a row count once", u"a\1\1\1b", u"a b"},
    {"at the ends: nothing", u"\1a b\1", u"a b"},
    {"white space runs collapse and the ends are trimmed", u"  a \t\r\n b   c  ", u"a b c"},
    {"no-break spaces and combining marks kept as stored", u"\u05D1\u05BC\u05B0 e\u0301\u00A0x", u"\u05D1\u05BC\u05B0 e\u0301\u00A0x"},
    {"empty", u"\1 \1", u""},
};

TEST(VerseText, SoftBreaksAndWhiteSpace)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import::VerseText::finished(QString::fromStdU16String(c.raw)), QString::fromStdU16String(c.expected));
    }
}

} // namespace
