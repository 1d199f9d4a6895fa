// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// A verse's white space: runs of layout white space become one space and the ends are trimmed;
// every other character, no-break and ideographic spaces included, is kept as stored.

#include "import/VerseText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::u16string raw;
    std::u16string expected;
};

const Case cases[] = {
    {"white space runs collapse and the ends are trimmed", u"  a \t\r\n b   c  ", u"a b c"},
    {"text without spaces stays without them", u"太初有道，道与神同在。", u"太初有道，道与神同在。"},
    {"no space is made before a danda", u"वचन था।", u"वचन था।"},
    {"tsheg and shad as stored", u"ཐོག་མར་\n གསུང་ཡོད།", u"ཐོག་མར་ གསུང་ཡོད།"},
    {"no-break, ideographic spaces and combining marks kept as stored", u"\u05D1\u05BC\u05B0 e\u0301\u00A0x\u3000y",
     u"\u05D1\u05BC\u05B0 e\u0301\u00A0x\u3000y"},
    {"a line end between words is one space", u"Arabic\u060C\nline", u"Arabic\u060C line"},
    {"only white space", u" \t\n ", u""},
};

TEST(VerseText, WhiteSpaceRunsCollapseAndNothingElseChanges)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import::VerseText::finished(QString::fromStdU16String(c.raw)), QString::fromStdU16String(c.expected));
    }
    // Built piece by piece, with line breaks from markup between the pieces.
    import::VerseText text;
    text.append(u"ในปฐมกาล");
    text.separator();
    text.append(u" พระเจ้า ");
    text.separator();
    EXPECT_EQ(text.finish(), QStringLiteral("ในปฐมกาล พระเจ้า"));
}

} // namespace
