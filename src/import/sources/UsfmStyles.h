// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// The questions a reader of USFM's markers asks of the marker tables, for every format that
// carries them (USFM itself, USX's style attributes), so that the formats cannot disagree on what
// is verse text.

#include "import/Canon.h"
#include "import/sources/MarkupNames.h"
#include "import/sources/UsfmMarkers.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace import::usfm {

// Whether a paragraph style holds no verse text; numbered forms (s1, mt2) count as theirs.
inline bool dropsParagraphStyle(QStringView style)
{
    QStringView base = style;
    while (!base.isEmpty() && base.back().isDigit())
        base.chop(1);
    return isOneOf(base, leftOutParagraphs);
}

// Whether a character style is left out with its content (notes, figures, published numbers).
inline bool dropsSpanStyle(QStringView style)
{
    return isOneOf(style, leftOutSpans);
}

// A verse number: "3", a range "3-4", or a part "3a" (a range may have parts too: "3b-4a").
struct VerseNumber {
    int first = 0;
    int last = 0;
    bool part = false;
};

inline std::optional<VerseNumber> parseVerseNumber(QStringView word)
{
    auto number = [&](qsizetype& i) -> int {
        const qsizetype start = i;
        while (i < word.size() && word[i].unicode() >= u'0' && word[i].unicode() <= u'9' && i - start < 6)
            ++i;
        bool ok = false;
        const int n = word.mid(start, i - start).toInt(&ok);
        return ok ? n : 0;
    };
    auto letters = [&](qsizetype& i) {
        const qsizetype start = i;
        while (i < word.size() && word[i].unicode() >= u'a' && word[i].unicode() <= u'z')
            ++i;
        return i > start;
    };
    VerseNumber v;
    qsizetype i = 0;
    v.first = number(i);
    v.part = letters(i);
    v.last = v.first;
    if (i < word.size() && word[i] == QLatin1Char('-')) {
        ++i;
        v.last = number(i);
        letters(i);
    }
    if (i != word.size() || v.first < 1 || v.last < v.first)
        return std::nullopt;
    return v;
}

// What a USFM book code stands for.
struct BookCode {
    enum class Kind { Canon, Other, Matter, Unknown };
    Kind kind = Kind::Unknown;
    int canonIndex = -1;
    QString osisId;
    QString englishName;
};

inline BookCode bookOfCode(QStringView code)
{
    BookCode book;
    if (const int canon = canonIndexOfUsfmCode(code); canon >= 0) {
        book = {BookCode::Kind::Canon, canon, QString::fromLatin1(canonBooks[canon].osisId),
                QString::fromLatin1(canonBooks[canon].englishName)};
        return book;
    }
    for (const OtherBook& other : otherBooks)
        if (code.compare(QLatin1String(other.usfmCode), Qt::CaseInsensitive) == 0)
            return {BookCode::Kind::Other, -1, QString::fromLatin1(other.osisId), QString::fromLatin1(other.englishName)};
    for (const char* matter : matterCodes)
        if (code.compare(QLatin1String(matter), Qt::CaseInsensitive) == 0)
            book.kind = BookCode::Kind::Matter;
    return book;
}

} // namespace import::usfm
