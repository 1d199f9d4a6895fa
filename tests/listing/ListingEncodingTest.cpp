#include "ScopedLocale.h"
#include "listing/ListingEncoding.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using listing::SaveEncoding;

namespace {

QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray out;
    for (unsigned char c : list)
        out += char(c);
    return out;
}

const QByteArray bom = bytes({0xEF, 0xBB, 0xBF});

} // namespace

TEST(ListingEncoding, Utf8FormIsMarkThenUtf8WithLoneSurrogatesReplaced)
{
    const struct {
        const char* what;
        QString text;
        QByteArray body;
    } cases[] = {
        {"empty", QString(), QByteArray()},
        {"ASCII and line ends kept", QStringLiteral("a\r\nb\r"), "a\r\nb\r"},
        {"two bytes", QStringLiteral("é"), bytes({0xC3, 0xA9})},
        {"three bytes", QStringLiteral("€ב"), bytes({0xE2, 0x82, 0xAC, 0xD7, 0x91})},
        {"pair is one 4-byte sequence", QString::fromUcs4(U"\U0001F600"), bytes({0xF0, 0x9F, 0x98, 0x80})},
        {"lone high surrogate at the end", QStringLiteral("a") + QChar(0xD83D),
         bytes({'a', 0xEF, 0xBF, 0xBD})},
        {"lone low surrogate", QString(QChar(0xDE00)) + QStringLiteral("b"), bytes({0xEF, 0xBF, 0xBD, 'b'})},
        {"high then high then low", QString(QChar(0xD83D)) + QString::fromUcs4(U"\U0001F600"),
         bytes({0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80})},
        {"low before high is two lone ones", QString(QChar(0xDE00)) + QChar(0xD83D),
         bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing::utf8WithByteOrderMark(c.text), bom + c.body) << c.what;
}

TEST(ListingEncoding, ExactlyOnlyWhenTheSetHoldsEveryCharacter)
{
    const struct {
        const char* charset;
        QString text;
        std::optional<QByteArray> expected;
    } cases[] = {
        {"ISO-8859-1", QStringLiteral("Genèse 1:1\r\n"), bytes({'G', 'e', 'n', 0xE8, 's', 'e', ' ', '1', ':', '1', '\r', '\n'})},
        {"ISO-8859-1", QStringLiteral("what?"), QByteArray("what?")},
        {"ISO-8859-1", QStringLiteral("€"), std::nullopt},
        {"CP1252", QStringLiteral("€ – é"), bytes({0x80, ' ', 0x96, ' ', 0xE9})},
        {"CP1252", QStringLiteral("ẞ"), std::nullopt},
        {"ANSI_X3.4-1968", QStringLiteral("Kejadian 1:1"), QByteArray("Kejadian 1:1")},
        {"ANSI_X3.4-1968", QStringLiteral("é"), std::nullopt},
        {"ISO-8859-8", QStringLiteral("בראשית"), bytes({0xE1, 0xF8, 0xE0, 0xF9, 0xE9, 0xFA})},
        {"GB18030", QStringLiteral("起初"), bytes({0xC6, 0xF0, 0xB3, 0xF5})},
        {"ISO-8859-1", QStringLiteral("a") + QChar(0xD800), std::nullopt},
        {"GB18030", QStringLiteral("a") + QChar(0xD800), std::nullopt}, // it holds U+FFFD, not the surrogate
        {"NO-SUCH-CHARSET", QStringLiteral("a"), std::nullopt},
        {"", QStringLiteral("a"), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QByteArray> actual = listing::encodeExactly(c.text, c.charset);
        EXPECT_EQ(actual, c.expected) << c.charset << " " << c.text.toStdString();
    }
}

TEST(ListingEncoding, DefaultSaveNeverLosesALetter)
{
    const QString french = QStringLiteral("Genèse 1:1--Au commencement\r\nLabel\r\n");
    const QString hebrew = QStringLiteral("בראשית 1:1--בראשית ברא\r\nLabel\r\n");
    const struct {
        const char* what;
        QString text;
        SaveEncoding encoding;
        QByteArray charset;
        QByteArray expected;
    } cases[] = {
        {"held by the set: the set, no mark", french, SaveEncoding::SystemDefault, "ISO-8859-1", french.toLatin1()},
        {"not held: UTF-8 with its mark", hebrew, SaveEncoding::SystemDefault, "ISO-8859-1", bom + hebrew.toUtf8()},
        {"UTF-8 system set: with the mark", french, SaveEncoding::SystemDefault, "UTF-8", bom + french.toUtf8()},
        {"unknown set: UTF-8 with its mark", french, SaveEncoding::SystemDefault, "NO-SUCH-CHARSET", bom + french.toUtf8()},
        {"UTF-8 window ignores the system set", french, SaveEncoding::Utf8, "ISO-8859-1", bom + french.toUtf8()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing::encodeListing(c.text, c.encoding, c.charset), c.expected) << c.what;
}

TEST(ListingEncoding, SystemCharsetFollowsTheUsersLocale)
{
    {
        ScopedLocale latin1("en_US", "ISO-8859-1");
        EXPECT_EQ(listing::systemCharset(), QByteArray("ISO-8859-1"));
    }
    {
        ScopedLocale utf8("C.UTF-8");
        EXPECT_EQ(listing::systemCharset(), QByteArray("UTF-8"));
    }
    {
        ScopedLocale plain("C");
        EXPECT_EQ(listing::systemCharset(), QByteArray("ANSI_X3.4-1968"));
    }
}
