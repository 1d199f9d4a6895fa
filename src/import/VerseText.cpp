// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/VerseText.h"

#include <algorithm>

namespace import {

namespace {

// Only the white space a text file is laid out with: no-break and ideographic spaces are the
// text's own characters.
bool isWhite(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

char32_t codePointEndingAt(QStringView text, qsizetype end)
{
    const QChar last = text[end - 1];
    if (last.isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[end - 2], last);
    return last.unicode();
}

char32_t codePointAt(QStringView text, qsizetype at)
{
    const QChar first = text[at];
    if (first.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[at + 1]);
    return first.unicode();
}

struct Range {
    char32_t first;
    char32_t last;
};

constexpr Range joiningRanges[] = {
    {0x2E80, 0x2FDF},   // CJK radicals, Kangxi radicals
    {0x2FF0, 0x303E},   // ideographic description, CJK symbols and punctuation
    {0x3041, 0x30FF},   // hiragana, katakana
    {0x3105, 0x312F},   // Bopomofo
    {0x3190, 0x31FF},   // kanbun, Bopomofo extended, CJK strokes, katakana extensions
    {0x3220, 0x325F},   // parenthesised and circled ideographs and numbers (not Hangul)
    {0x3280, 0x33FF},   // circled ideographs and katakana, CJK compatibility
    {0x3400, 0x4DBF},   // CJK extension A
    {0x4E00, 0x9FFF},   // CJK unified ideographs
    {0xA000, 0xA4CF},   // Yi
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE10, 0xFE19},   // vertical forms
    {0xFE30, 0xFE6B},   // CJK compatibility forms, small form variants
    {0xFF01, 0xFF60},   // fullwidth forms
    {0xFF61, 0xFF9F},   // halfwidth CJK punctuation and katakana
    {0xFFE0, 0xFFE6},   // fullwidth signs
    {0x16FE0, 0x18CFF}, // ideographic symbols, Tangut
    {0x1B000, 0x1B2FF}, // kana supplement and extensions, Nüshu
    {0x20000, 0x3FFFD}, // CJK extensions B and later, compatibility supplement
};

} // namespace

bool overVerseBound(QStringView text)
{
    // A UTF-16 unit is one to three bytes of UTF-8 (a surrogate pair four): count only in doubt.
    if (text.size() > maxVerseBytes)
        return true;
    if (text.size() * 3 <= maxVerseBytes)
        return false;
    qsizetype bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
    }
    return bytes > maxVerseBytes;
}

bool VerseText::joinsAcrossLineBreaks(char32_t c)
{
    for (const Range& r : joiningRanges)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

QString VerseText::finished(QStringView raw)
{
    // Never longer than the input: written in place, one allocation per verse and no check of
    // the capacity for every character.
    QString out(raw.size(), Qt::Uninitialized);
    QChar* const begin = out.data();
    QChar* end = begin;
    const qsizetype n = raw.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && !isWhite(raw[i]))
            ++i;
        if (i > start) {
            end = std::copy(raw.data() + start, raw.data() + i, end);
            continue;
        }
        bool lineBreak = false;
        while (i < n && isWhite(raw[i]))
            lineBreak = isLineEnd(raw[i++]) || lineBreak;
        if (end == begin || i >= n)
            continue;
        if (lineBreak && joinsAcrossLineBreaks(codePointEndingAt(QStringView(begin, end), end - begin))
            && joinsAcrossLineBreaks(codePointAt(raw, i)))
            continue;
        *end++ = QLatin1Char(' ');
    }
    out.truncate(end - begin);
    return out;
}

} // namespace import
