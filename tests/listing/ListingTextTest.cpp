// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/ListingText.h"

#include "TextShown.h"

#include <gtest/gtest.h>

#include <QStringList>

using listing::ListingText;
using listing_test::shown;

namespace {

// The text of a listing and the lines it must split into, in order.
struct LinesCase {
    const char16_t* text;
    std::vector<const char16_t*> lines;
};

// A CR LF ends a line, and a final one opens no empty line after it: "a\r\nb\r\n" and "a\r\nb"
// both have two lines, "\r\n" has one empty line and "" has none.
TEST(ListingText, LinesAreThePiecesBetweenCrLf)
{
    const LinesCase cases[] = {
        {u"", {}},
        {u"\r\n", {u""}},
        {u"a", {u"a"}},
        {u"a\r\nb\r\n", {u"a", u"b"}},
        {u"a\r\nb", {u"a", u"b"}},
        {u"\r\n\r\n", {u"", u""}},
        {u"a\r\n\r\nb", {u"a", u"", u"b"}},
        // A lone CR or LF, as a hard cut leaves them, ends no line.
        {u"a\rb\nc\r\n", {u"a\rb\nc"}},
        {u"abc\r\r\n\ndef", {u"abc\r", u"\ndef"}},
    };
    // In the last case the only CR LF sits at units 4 and 5, so the first line keeps the stray CR
    // and the second starts with the stray LF.
    for (const auto& c : cases) {
        const ListingText listing(QString::fromUtf16(c.text));
        SCOPED_TRACE(shown(listing.text()));
        // A count mismatch ends the test here, before line() is called with indexes taken from the
        // expected list.
        ASSERT_EQ(listing.lineCount(), static_cast<qsizetype>(c.lines.size()));
        for (std::size_t k = 0; k < c.lines.size(); ++k)
            EXPECT_EQ(shown(listing.line(static_cast<qsizetype>(k))), shown(QString::fromUtf16(c.lines[k]))) << "line " << k;
    }
}

// append adds CR LF after the line when the text is empty or already ends in CR LF. Otherwise it
// puts CR LF before the line and none after, so "a\r" plus "x" gives "a\r\r\nx", because the lone
// CR is no line end.
TEST(ListingText, AppendEndsTheLineOrStartsANewOne)
{
    struct AppendCase {
        const char16_t* before;
        const char16_t* line;
        const char16_t* after;
    };
    const AppendCase cases[] = {
        {u"", u"x", u"x\r\n"},
        {u"", u"", u"\r\n"},
        {u"a\r\n", u"x", u"a\r\nx\r\n"},
        // Not ending in CR LF (a hand edit, or a wrapped listing): CR LF first, and no final CR LF.
        {u"a", u"x", u"a\r\nx"},
        {u"a\r", u"x", u"a\r\r\nx"},
        {u"a", u"", u"a\r\n"},
    };
    for (const auto& c : cases) {
        ListingText listing(QString::fromUtf16(c.before));
        listing.append(QString::fromUtf16(c.line));
        EXPECT_EQ(shown(listing.text()), shown(QString::fromUtf16(c.after))) << "before " << shown(c.before);
    }
}

// After appending to an empty listing, every line, the empty one included, reads back unchanged by
// index.
TEST(ListingText, NAppendedLinesEachEndInCrLf)
{
    ListingText listing;
    const QStringList lines = {QStringLiteral("Kejadian pasal : 1 ayat : 1-2"), QString(), QStringLiteral("x y")};
    for (const auto& line : lines)
        listing.append(line);
    EXPECT_EQ(shown(listing.text()), shown(u"Kejadian pasal : 1 ayat : 1-2\r\n\r\nx y\r\n"));
    ASSERT_EQ(listing.lineCount(), 3);
    for (qsizetype k = 0; k < 3; ++k)
        EXPECT_EQ(listing.line(k), lines[k]);
}

} // namespace
