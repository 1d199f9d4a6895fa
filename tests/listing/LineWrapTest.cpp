// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/LineWrap.h"

#include "TextShown.h"
#include "WrapProperties.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using listing::addLineBreaks;
using listing_test::shown;
using listing_test::wrapViolation;

namespace {

struct WrapCase {
    const char16_t* before;
    int limit;
    const char16_t* after;
};

// U+1F600 as its surrogate pair.
#define SMILE u"\xD83D\xDE00"

const WrapCase wrapCases[] = {
    {u"", 10, u""},
    {u"abcdefghij", 10, u"abcdefghij"},
    {u"abcdefghijk", 10, u"abcdefghij\r\nk"},
    {u"the quick brown fox", 10, u"the quick \r\nbrown fox"},
    {u"abcde fghij", 10, u"abcde \r\nfghij"},
    {u"abcdefghij klm", 10, u"abcdefghij\r\n klm"},
    {u" abcdefghijk", 10, u" \r\nabcdefghij\r\nk"},
    {u"a b c d e f g h i j k l", 10, u"a b c d e \r\nf g h i j \r\nk l"},
    {u"abc def\r\nghi jkl\r\n", 10, u"abc \r\ndef\r\nghi \r\njkl\r\n"},
    {u"aaaa bbbb cccc dddd\r\n", 10, u"aaaa bbbb \r\ncccc \r\ndddd\r\n"},
    {u"Kejadian-1:1--Pada mulanya\r\n", 10, u"Kejadian-1\r\n:1--Pada \r\nmulanya\r\n"},
    {u"ab cd\r\nef gh\r\n", 10, u"ab cd\r\nef \r\ngh\r\n"},
    // A hard cut between CR and LF leaves them apart.
    {u"abcdefghi\r\njklmnop", 10, u"abcdefghi\r\r\n\njklmnop"},
    // Cuts run on across line ends.
    {u"abcdef\r\nghij", 4, u"abcd\r\nef\r\n\r\nghij"},
    // Only U+0020 is a break opportunity.
    {u"abc\tdefg\u00A0hijk", 10, u"abc\tdefg\u00A0h\r\nijk"},
    // A hard cut keeps a surrogate pair whole by taking one unit fewer.
    {u"abcdefghi" SMILE u"x", 10, u"abcdefghi\r\n" SMILE u"x"},
    {u"a" SMILE, 2, u"a\r\n" SMILE},
    {SMILE SMILE, 2, SMILE u"\r\n" SMILE},
    // Under a limit of 1 a pair is a piece of two units, and the last piece still gets no break.
    {u"a" SMILE u"b", 1, u"a\r\n" SMILE u"\r\nb"},
    {SMILE, 1, SMILE},
    {u"a" SMILE, 1, u"a\r\n" SMILE},
    {u"a b", 1, u"a\r\n \r\nb"},
    // A high surrogate without its partner is cut like any unit.
    {u"ab\xD83D"
     u"cd",
     3, u"ab\xD83D\r\ncd"},
    // A limit below 1 cuts nothing.
    {u"the quick brown fox", 0, u"the quick brown fox"},
    {u"the quick brown fox", -7, u"the quick brown fox"},
};

class WrapTable : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapTable, GivesTheExpectedText)
{
    const WrapCase& c = GetParam();
    const QString before = QString::fromUtf16(c.before);
    EXPECT_EQ(shown(addLineBreaks(before, c.limit)), shown(QString::fromUtf16(c.after)))
        << "limit " << c.limit << ", text " << shown(before);
}

// Wrapped in its own buffer, the text comes out the same, whether or not the buffer had room to
// spare or is shared with another string (which keeps its own text).
TEST_P(WrapTable, InPlaceGivesTheSameText)
{
    const WrapCase& c = GetParam();
    const QString before = QString::fromUtf16(c.before);
    const QString expected = addLineBreaks(before, c.limit);

    QString tight = before;
    tight.detach();
    listing::addLineBreaksInPlace(tight, c.limit);
    EXPECT_EQ(shown(tight), shown(expected)) << "limit " << c.limit << ", text " << shown(before);

    QString roomy;
    roomy.reserve(4 * before.size() + 16);
    roomy += before;
    listing::addLineBreaksInPlace(roomy, c.limit);
    EXPECT_EQ(shown(roomy), shown(expected));

    QString shared = before;
    listing::addLineBreaksInPlace(shared, c.limit);
    EXPECT_EQ(shown(shared), shown(expected));
    EXPECT_EQ(shown(before), shown(QString::fromUtf16(c.before)));
}

// The text given as it is written, cut into parts at the ends given, as the search gives it:
// each call gets the text from where the stream let go of it. What has been written, unwrapped
// again, is at every step the text the stream let go of.
QString wrappedAsWritten(const QString& text, int limit, const std::vector<qsizetype>& partEnds)
{
    listing::LineWrapStream stream(limit);
    QString out;
    qsizetype released = 0;
    for (const qsizetype end : partEnds) {
        stream.wrapMore(QStringView(text).sliced(released, end - released), out);
        released += stream.release();
        EXPECT_EQ(shown(stream.unwrapped(out)), shown(text.first(released))) << "part ending at " << end;
    }
    stream.wrapRest(QStringView(text).sliced(released), out);
    EXPECT_EQ(shown(stream.unwrapped(out)), shown(text));
    return out;
}

TEST_P(WrapTable, AsWrittenGivesTheSameTextWhereverTheTextIsCut)
{
    const WrapCase& c = GetParam();
    const QString before = QString::fromUtf16(c.before);
    const QString expected = addLineBreaks(before, c.limit);
    EXPECT_EQ(shown(wrappedAsWritten(before, c.limit, {})), shown(expected));
    for (qsizetype cut = 0; cut <= before.size(); ++cut)
        EXPECT_EQ(shown(wrappedAsWritten(before, c.limit, {cut})), shown(expected)) << "cut at " << cut;
    std::vector<qsizetype> everyUnit;
    for (qsizetype end = 0; end <= before.size(); ++end)
        everyUnit.push_back(end);
    EXPECT_EQ(shown(wrappedAsWritten(before, c.limit, everyUnit)), shown(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, WrapTable, testing::ValuesIn(wrapCases),
                         [](const auto& row) { return "row" + std::to_string(row.index); });

// Random listings: words and runs without spaces, lines shorter and longer than the limit,
// CR LF line ends, lone CR and LF, surrogate pairs, and now and then a lone surrogate.
QString randomListing(std::mt19937& rng, int limit)
{
    auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); };
    QString text;
    const int lines = pick(12);
    for (int l = 0; l < lines; ++l) {
        const int length = pick(3 * limit + 4);
        const bool spaceless = pick(4) == 0;
        for (int k = 0; k < length; ++k) {
            const int r = pick(100);
            if (r < 15 && !spaceless)
                text += QLatin1Char(' ');
            else if (r < 22)
                text += QString::fromUtf16(SMILE);
            else if (r < 24)
                text += QLatin1Char('\r');
            else if (r < 26)
                text += QLatin1Char('\n');
            else if (r < 27)
                text += QChar(char16_t(pick(2) ? 0xD83D : 0xDE00));
            else if (r < 30)
                text += QChar(u'\u00E9');
            else
                text += QChar(char16_t(u'a' + pick(26)));
        }
        if (pick(5) != 0)
            text += QStringLiteral("\r\n");
    }
    return text;
}

TEST(WrapProperties, HoldForRandomListings)
{
    std::mt19937 rng(20240611);
    for (const int limit : {1, 2, 10, 80, 88, 100, 150}) {
        for (int round = 0; round < 300; ++round) {
            const QString text = randomListing(rng, limit);
            const QString wrapped = addLineBreaks(text, limit);
            const std::string violation = wrapViolation(text, limit, wrapped);
            ASSERT_EQ(violation, "") << "limit " << limit << "\ntext    " << shown(text) << "\nwrapped " << shown(wrapped);
            QString inPlace = text;
            listing::addLineBreaksInPlace(inPlace, limit);
            ASSERT_EQ(shown(inPlace), shown(wrapped)) << "limit " << limit << "\ntext    " << shown(text);
            std::vector<qsizetype> partEnds;
            for (qsizetype end = 0; end < text.size(); end += 1 + std::uniform_int_distribution<int>(0, 2 * limit)(rng))
                partEnds.push_back(end);
            ASSERT_EQ(shown(wrappedAsWritten(text, limit, partEnds)), shown(wrapped))
                << "limit " << limit << "\ntext    " << shown(text);
        }
    }
}

// Pieces as long as 65,535 units are noted two bytes each and longer ones otherwise: around
// that bound, in Devanagari words and a run without spaces cut hard, what was written unwraps
// to the text given, wherever the text is cut.
TEST(WrapProperties, HoldForLimitsAroundSixtyFiveThousandUnits)
{
    const QString words = QString::fromUtf16(u"\u0906\u0926\u093F \u092E\u0947\u0902 \u0935\u091A\u0928 ").repeated(12000);
    const QString text = words + QString(70000, QChar(u'\u0915')) + QLatin1Char(' ') + words;
    for (const int limit : {65535, 65536, 100000}) {
        const QString wrapped = addLineBreaks(text, limit);
        ASSERT_EQ(wrapViolation(text, limit, wrapped), "") << "limit " << limit;
        ASSERT_GT(wrapped.count(QLatin1String("\r\n")), 1) << "limit " << limit;
        std::vector<qsizetype> partEnds;
        for (qsizetype end = 0; end < text.size(); end += 40000)
            partEnds.push_back(end);
        EXPECT_EQ(wrappedAsWritten(text, limit, partEnds), wrapped) << "limit " << limit;
    }
}

TEST(WrapProperties, CheckerCatchesWrongWrappings)
{
    // The checker itself must fail bad results, or the property test proves nothing.
    const QString text = QStringLiteral("abc def ghij");
    EXPECT_EQ(wrapViolation(text, 10, u"abc def \r\nghij"), "");
    EXPECT_NE(wrapViolation(text, 10, u"abc \r\ndef ghij"), "");      // not the last space
    EXPECT_NE(wrapViolation(text, 10, u"abc def ghij"), "");          // no cut
    EXPECT_NE(wrapViolation(text, 10, u"abc def \r\nghij\r\n"), "");  // break added at the end
    EXPECT_NE(wrapViolation(text, 10, u"abc def \r\nghi"), "");       // text lost
    EXPECT_NE(wrapViolation(u"abcdefghijk", 10, u"abcdefghijk"), ""); // piece too long
    EXPECT_NE(wrapViolation(u"a" SMILE u"b", 2,
                            u"a\xD83D\r\n\xDE00"
                            u"b"),
              ""); // pair split
}

} // namespace
