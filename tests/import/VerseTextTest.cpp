// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// A verse's white space: runs of layout white space become one space and the ends are trimmed;
// every other character, no-break and ideographic spaces included, is kept as stored. A line
// break between two characters of a script without spaces between words is no space.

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
    {"a line break between two ideographs is no space", u"我必不至缺乏，\n  我必", u"我必不至缺乏，我必"},
    {"a CR LF line break between kana is no space", u"羊飼い、\r\nわたしには", u"羊飼い、わたしには"},
    {"a space without a line break between ideographs stays", u"太初 有道", u"太初 有道"},
    {"Hangul lines keep their space", u"목자시니\n내게", u"목자시니 내게"},
    {"an ideograph beside Hangul keeps the space", u"主\n내게", u"主 내게"},
    {"an ideograph beside a Latin word keeps the space", u"道\nLogos\n道", u"道 Logos 道"},
    {"fullwidth forms and halfwidth katakana join", u"（ｶﾀｶﾅ）\nＡ\n」", u"（ｶﾀｶﾅ）Ａ」"},
    {"an ideograph outside the basic plane joins", u"\U00020B9F\n\U00020B9F", u"\U00020B9F\U00020B9F"},
    {"ideographic space is text, not white space", u"\u3000\n道\u3000", u"\u3000道\u3000"},
    {"a wide emoji is not a script without spaces", u"\U0001F54A\n道", u"\U0001F54A 道"},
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

    // A separator is a line break like a line end in the source: poetry lines in Japanese join.
    import::VerseText poetry;
    poetry.append(u"主は羊飼い、 ");
    poetry.separator();
    poetry.append(u"わたしには");
    poetry.separator();
    EXPECT_EQ(poetry.finish(), QStringLiteral("主は羊飼い、わたしには"));
}

} // namespace
