// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/ModuleMarkup.h"

#include "import/VerseText.h"
#include "import/sources/MarkupNames.h"

#include <array>
#include <vector>

namespace import {

namespace {

std::optional<QString> refuse(QString* problem, const QString& why)
{
    if (problem)
        *problem = why;
    return std::nullopt;
}

// Appends text with its character references resolved.
void appendText(QStringView text, VerseText& out)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'), i);
        if (amp < 0) {
            out.append(text.mid(i));
            return;
        }
        out.append(text.mid(i, amp - i));
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), amp);
        std::optional<char32_t> c;
        if (semicolon > amp && semicolon - amp <= 10) {
            // HTML's no-break space too; anything else stays as it is written: a lone & is common
            // in these files.
            const QStringView name = text.mid(amp + 1, semicolon - amp - 1);
            c = name == QLatin1String("nbsp") ? std::optional<char32_t>(U'\u00A0') : xmlCharacterReference(name);
        }
        if (c) {
            out.append(QString::fromUcs4(&*c, 1));
            i = semicolon + 1;
        } else {
            out.append(text.mid(amp, 1));
            i = amp + 1;
        }
    }
}

struct Tag {
    QStringView name; // without '/' and attributes
    bool closing = false;
    bool empty = false;
};

// A tag from '<' to '>'; nullopt when there is no '>'. A '<' that starts no tag name (a
// comparison in the text) is no tag either: `literal` is then set.
std::optional<Tag> readTag(QStringView text, qsizetype at, qsizetype& end, bool& literal)
{
    literal = false;
    const qsizetype close = text.indexOf(QLatin1Char('>'), at);
    qsizetype i = at + 1;
    Tag tag;
    if (i < text.size() && text[i] == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('_')) && text[i].unicode() < 128)
        ++i;
    if (i == nameStart || !text[nameStart].isLetter()) {
        literal = true;
        return std::nullopt;
    }
    if (close < 0)
        return std::nullopt;
    tag.name = text.mid(nameStart, i - nameStart);
    tag.empty = close > at && text[close - 1] == QLatin1Char('/');
    end = close + 1;
    return tag;
}

// Walks stored markup: each run of text, and a '<' that starts no tag, goes into text unless a
// left-out span is open (skipping() says so); each tag goes to onTag. False when a tag is never
// closed with '>'.
template <typename Skipping, typename OnTag>
bool walkMarkup(QStringView stored, VerseText& text, Skipping skipping, OnTag onTag)
{
    qsizetype i = 0;
    while (i < stored.size()) {
        const qsizetype lt = stored.indexOf(QLatin1Char('<'), i);
        const qsizetype runEnd = lt < 0 ? stored.size() : lt;
        if (!skipping())
            appendText(stored.mid(i, runEnd - i), text);
        if (lt < 0)
            break;
        qsizetype end = 0;
        bool literal = false;
        const std::optional<Tag> tag = readTag(stored, lt, end, literal);
        if (literal) {
            if (!skipping())
                text.append(u"<");
            i = lt + 1;
            continue;
        }
        if (!tag)
            return false;
        i = end;
        onTag(*tag);
    }
    return true;
}

} // namespace

std::optional<QString> myBibleVerseText(QStringView stored, QString* problem)
{
    VerseText text;
    // Inside a left-out element: its name and how deep the same name is nested.
    QStringView skipping;
    int skipDepth = 0;
    const bool closed = walkMarkup(
        stored, text, [&] { return skipDepth > 0; },
        [&](const Tag& tag) {
            if (skipDepth) {
                if (tag.name == skipping && !tag.empty)
                    skipDepth += tag.closing ? -1 : 1;
                return;
            }
            // Strong's numbers, morphology, footnote marks, notes and headings.
            if (!tag.closing && !tag.empty && isOneOf(tag.name, "S", "m", "f", "n", "h")) {
                skipping = tag.name;
                skipDepth = 1;
            } else if (isOneOf(tag.name, "pb", "br", "t", "p", "div")) {
                text.separator();
            }
        });
    if (!closed)
        return refuse(problem, QStringLiteral("a tag is never closed with >"));
    if (skipDepth)
        return refuse(problem, QStringLiteral("<%1> is never closed with </%1>").arg(skipping));
    return text.finish();
}

namespace {

// <TS>, or with a level <TS1>..<TS3>; all end with <Ts>.
bool isTitle(QStringView name)
{
    if (!name.startsWith(QLatin1String("TS")))
        return false;
    for (const QChar c : name.mid(2))
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

std::optional<QString> mySwordVerseText(QStringView stored, QString* problem)
{
    VerseText text;
    QString skipEnd; // the tag that ends a left-out span: "Rf", "Ts"
    QString skipStart;
    const bool closed = walkMarkup(
        stored, text, [&] { return !skipEnd.isEmpty(); },
        [&](const Tag& tag) {
            if (!skipEnd.isEmpty()) {
                if (!tag.closing && tag.name == skipEnd)
                    skipEnd.clear();
                return;
            }
            // Notes (<RF>..<Rf>) and titles (<TS>..<Ts>) with their text; Strong's numbers
            // (<WH1234>, <WG1234>), morphology (<WT..>) and cross references (<RX..>) are tags of
            // their own, left out by being tags.
            if (!tag.closing && (tag.name == QLatin1String("RF") || isTitle(tag.name))) {
                skipStart = tag.name.toString();
                skipEnd = QString(tag.name[0]) + tag.name[1].toLower();
            } else if (tag.closing
                           ? isOneOf(tag.name, "p", "div")
                           : isOneOf(tag.name, "CM", "CL", "br", "p", "div", "PF0", "PI0")
                                 || tag.name.startsWith(QLatin1String("PF")) || tag.name.startsWith(QLatin1String("PI"))) {
                text.separator();
            }
        });
    if (!closed)
        return refuse(problem, QStringLiteral("a tag is never closed with >"));
    if (!skipEnd.isEmpty())
        return refuse(problem, QStringLiteral("<%1> is never closed with <%2>").arg(skipStart, skipEnd));
    return text.finish();
}

namespace {

// Windows-1252's characters at 0x80..0x9F, where it differs from Latin-1 (0 where it has none).
constexpr std::array<char16_t, 32> windows1252High
    = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
       0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct RtfGroup {
    bool superscript = false;
    bool heading = false;     // a centred group: e-Sword's headings, {\qc \b Title\par}
    bool destination = false; // \* and the groups RTF keeps apart from the text
    int skipAfterUnicode = 1; // \ucN
};

} // namespace

std::optional<QString> eSwordVerseText(QStringView stored, QString* problem)
{
    VerseText text;
    std::vector<RtfGroup> groups(1);
    int pendingSkip = 0; // fallback characters still to skip after \uN
    auto put = [&](QStringView s) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        const RtfGroup& group = groups.back();
        if (!group.superscript && !group.destination && !group.heading)
            text.append(s);
    };
    qsizetype i = 0;
    const qsizetype n = stored.size();
    while (i < n) {
        const QChar c = stored[i];
        if (c == QLatin1Char('{')) {
            groups.push_back(groups.back());
            ++i;
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (groups.size() == 1)
                return refuse(problem, QStringLiteral("a } closes no group"));
            groups.pop_back();
            pendingSkip = 0;
            ++i;
            continue;
        }
        if (c != QLatin1Char('\\')) {
            // Line ends in RTF source are not text.
            if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                put(stored.mid(i, 1));
            ++i;
            continue;
        }
        ++i;
        if (i >= n)
            return refuse(problem, QStringLiteral("a backslash at the end"));
        const QChar next = stored[i];
        if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}')) {
            put(stored.mid(i, 1));
            ++i;
            continue;
        }
        if (next == QLatin1Char('\'')) {
            bool ok = false;
            const uint byte = stored.mid(i + 1, 2).toUInt(&ok, 16);
            if (!ok || i + 3 > n)
                return refuse(problem, QStringLiteral("\\' needs two hex digits"));
            i += 3;
            const char16_t u = byte >= 0x80 && byte < 0xA0 ? windows1252High[byte - 0x80] : char16_t(byte);
            if (u)
                put(QStringView(&u, 1));
            continue;
        }
        if (next == QLatin1Char('*')) {
            groups.back().destination = true;
            ++i;
            continue;
        }
        if (next == QLatin1Char('~')) {
            put(u"\u00A0");
            ++i;
            continue;
        }
        if (!next.isLetter() || next.unicode() >= 128) {
            ++i; // other control symbols (\-, \_, \:) stand for nothing here
            continue;
        }
        const qsizetype wordStart = i;
        while (i < n && stored[i].unicode() < 128 && stored[i].isLetter())
            ++i;
        const QStringView word = stored.mid(wordStart, i - wordStart);
        const qsizetype numberStart = i;
        if (i < n && stored[i] == QLatin1Char('-'))
            ++i;
        while (i < n && stored[i].isDigit() && stored[i].unicode() < 128)
            ++i;
        const QStringView number = stored.mid(numberStart, i - numberStart);
        const bool hasNumber = !number.isEmpty() && number != QLatin1String("-");
        if (i < n && stored[i] == QLatin1Char(' '))
            ++i; // the space that ends a control word is not text
        if (word == QLatin1String("u") && hasNumber) {
            int value = number.toInt();
            if (value < 0)
                value += 65536;
            const char16_t u = char16_t(value);
            put(QStringView(&u, 1));
            pendingSkip = groups.back().skipAfterUnicode;
        } else if (word == QLatin1String("uc") && hasNumber) {
            groups.back().skipAfterUnicode = number.toInt();
        } else if (word == QLatin1String("par") || word == QLatin1String("line")) {
            pendingSkip = 0;
            if (!groups.back().destination && !groups.back().heading)
                text.separator();
        } else if (word == QLatin1String("tab")) {
            put(u" ");
        } else if (word.compare(QLatin1String("super"), Qt::CaseInsensitive) == 0 || word == QLatin1String("up")) {
            groups.back().superscript = !hasNumber || number != QLatin1String("0");
        } else if (word == QLatin1String("nosupersub") || word == QLatin1String("plain")) {
            groups.back().superscript = false;
        } else if (word == QLatin1String("qc") && groups.size() > 1) {
            groups.back().heading = true;
        } else if (isOneOf(word, "fonttbl", "colortbl", "stylesheet", "info", "footnote", "pict")) {
            groups.back().destination = true;
        }
        // Everything else (colours, fonts, bold, italics) is formatting only.
    }
    return text.finish();
}

} // namespace import
