// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// A markup name is one of a list of ASCII names only when it is one of them whole: not a prefix,
// not a longer name, and not a character outside ASCII whose low byte spells a listed letter.

#include "import/sources/MarkupNames.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr std::array<const char*, 4> table = {"lg", "p", "chapter", "div"};

struct Case {
    const char* name;
    std::u16string markup;
    bool inList;
};

const Case cases[] = {
    {"a listed name", u"chapter", true},
    {"a one-letter name", u"p", true},
    {"the first of the list", u"lg", true},
    {"the last of the list", u"div", true},
    {"a prefix of a listed name", u"chap", false},
    {"a listed name with more after it", u"divs", false},
    {"a listed name's first letter alone", u"l", false},
    {"the same letters in capitals", u"DIV", false},
    {"empty", u"", false},
    {"a letter whose low byte is 'p' (U+0170)", u"\u0170", false},
    {"Devanagari whose low bytes spell \"lg\" (U+096C U+0967)", u"\u096C\u0967", false},
    {"a Chinese name of the same length as \"div\"", u"章节名", false},
    {"a Hebrew name", u"\u05E4", false},
};

TEST(MarkupNames, NamesMatchWholeAndExactly)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString markup = QString::fromStdU16String(c.markup);
        EXPECT_EQ(import::isOneOf(markup, "lg", "p", "chapter", "div"), c.inList);
        // The table of names says the same as the names written out.
        EXPECT_EQ(import::isOneOf(markup, table), c.inList);
        EXPECT_EQ(import::isLiteralName(markup, "chapter"), markup == QLatin1String("chapter"));
        EXPECT_EQ(import::isNamed(markup, "p"), markup == QLatin1String("p"));
    }
}

} // namespace
