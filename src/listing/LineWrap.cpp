// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/LineWrap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace listing {

namespace {

using EightUnits = std::uint16_t __attribute__((vector_size(16)));
constexpr EightUnits spaceInEveryLane = {u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' '};

// Units the next piece takes when the rest does not fit in one piece.
qsizetype pieceLength(const char16_t* at, qsizetype limit)
{
    // The last space within reach, looked for eight units at a time from the end of reach: a
    // lane of spaces is all ones, and the highest one bit in each half is the last space there.
    qsizetype k = limit;
    for (; k >= 8; k -= 8) {
        EightUnits units;
        std::memcpy(&units, at + k - 8, sizeof units);
        const auto spaces = units == spaceInEveryLane;
        std::uint64_t low;
        std::uint64_t high;
        std::memcpy(&low, &spaces, sizeof low);
        std::memcpy(&high, reinterpret_cast<const char*>(&spaces) + sizeof low, sizeof high);
        if (high != 0)
            return k - 4 + (63 - std::countl_zero(high)) / 16 + 1;
        if (low != 0)
            return k - 8 + (63 - std::countl_zero(low)) / 16 + 1;
    }
    for (; k >= 1; --k)
        if (at[k - 1] == u' ')
            return k;
    // Hard cut. The unit after the piece exists, since the rest is longer than the limit.
    if (QChar::isHighSurrogate(at[limit - 1]) && QChar::isLowSurrogate(at[limit]))
        return limit == 1 ? 2 : limit - 1;
    return limit;
}

} // namespace

QString addLineBreaks(QStringView text, int charLimit)
{
    const qsizetype n = text.size();
    if (charLimit < 1 || n <= charLimit)
        return text.toString();
    const qsizetype limit = charLimit;

    // Two pieces in a row always span at least the limit, so there are at most
    // 2n / limit + 2 pieces, each followed by at most one added CR LF.
    const qsizetype maxPieces = 2 * (n / limit) + 2;
    QString out(n + 2 * maxPieces, Qt::Uninitialized);
    const char16_t* src = text.utf16();
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* dst = begin;

    qsizetype i = 0;
    while (i < n) {
        const qsizetype rest = n - i;
        if (rest <= limit) {
            std::memcpy(dst, src + i, static_cast<std::size_t>(rest) * sizeof(char16_t));
            dst += rest;
            break;
        }
        const qsizetype len = pieceLength(src + i, limit);
        std::memcpy(dst, src + i, static_cast<std::size_t>(len) * sizeof(char16_t));
        dst += len;
        i += len;
        // Only a whole surrogate pair under a limit of 1 can end the text here; the last
        // piece gets no line break.
        if (i == n)
            break;
        *dst++ = u'\r';
        *dst++ = u'\n';
    }
    out.truncate(dst - begin);
    return out;
}

void addLineBreaksInPlace(QString& text, int charLimit)
{
    const qsizetype n = text.size();
    if (charLimit < 1 || n <= charLimit)
        return;
    const qsizetype limit = charLimit;

    // First the places of the cuts, found as addLineBreaks finds them; the text is untouched
    // until every allocation has succeeded.
    std::vector<qsizetype> cuts;
    cuts.reserve(static_cast<std::size_t>(2 * (n / limit) + 2));
    {
        const char16_t* const src = reinterpret_cast<const char16_t*>(text.constData());
        qsizetype i = 0;
        while (n - i > limit) {
            i += pieceLength(src + i, limit);
            if (i == n)
                break;
            cuts.push_back(i);
        }
    }
    if (cuts.empty())
        return;
    text.resize(n + 2 * static_cast<qsizetype>(cuts.size()));

    // Then every piece moves back by the line breaks before it, the last one first.
    char16_t* const data = reinterpret_cast<char16_t*>(text.data());
    qsizetype pieceEnd = n;
    for (std::size_t k = cuts.size(); k-- > 0;) {
        const qsizetype cut = cuts[k];
        const qsizetype shift = 2 * static_cast<qsizetype>(k + 1);
        std::memmove(data + cut + shift, data + cut, static_cast<std::size_t>(pieceEnd - cut) * sizeof(char16_t));
        data[cut + shift - 2] = u'\r';
        data[cut + shift - 1] = u'\n';
        pieceEnd = cut;
    }
}

inline void LineWrapStream::noteBreak()
{
    const qsizetype at = released_ + from_;
    if (shortSteps())
        shortStepsToBreaks_.push_back(static_cast<std::uint16_t>(at - lastBreak_));
    else
        stepsToBreaks_.push_back(at - lastBreak_);
    lastBreak_ = at;
}

inline void LineWrapStream::addBreak(char16_t*& to)
{
    noteBreak();
    *to++ = u'\r';
    *to++ = u'\n';
}

qsizetype LineWrapStream::breakCount() const
{
    return static_cast<qsizetype>(shortSteps() ? shortStepsToBreaks_.size() : stepsToBreaks_.size());
}

qsizetype LineWrapStream::stepToBreak(std::size_t k) const
{
    return shortSteps() ? shortStepsToBreaks_[k] : stepsToBreaks_[k];
}

void LineWrapStream::wrapMore(QStringView textSoFar, QString& out)
{
    const qsizetype n = textSoFar.size();
    // A piece is decided once the unit after its reach is known: more than the limit remains.
    // (Under a limit below 1 nothing is cut: the rest goes out whole at the end.)
    if (limit_ < 1 || n - from_ <= limit_)
        return;
    // Written straight into out's buffer, made big enough first: every unit once, and a CR LF
    // before each piece (at most 2 units / limit + 2 pieces, as for addLineBreaks).
    const qsizetype start = out.size();
    out.resize(start + (n - from_) + 2 * (2 * ((n - from_) / limit_) + 2));
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* dst = begin + start;
    const auto* const src = reinterpret_cast<const char16_t*>(textSoFar.utf16());
    // A break every piece: room for as many places as pieces may come, so that noting one is
    // a store, grown by doubling so that the calls together stay linear.
    const auto reserveBreaks = [&](auto& steps) {
        const std::size_t needed = steps.size() + static_cast<std::size_t>(2 * ((n - from_) / limit_) + 2);
        if (steps.capacity() < needed)
            steps.reserve(std::max(needed, 2 * steps.capacity()));
    };
    if (shortSteps())
        reserveBreaks(shortStepsToBreaks_);
    else
        reserveBreaks(stepsToBreaks_);
    while (n - from_ > limit_) {
        const qsizetype len = pieceLength(src + from_, limit_);
        if (breakDue_)
            addBreak(dst);
        std::memcpy(dst, src + from_, static_cast<std::size_t>(len) * sizeof(char16_t));
        dst += len;
        from_ += len;
        breakDue_ = true;
    }
    out.truncate(dst - begin);
}

void LineWrapStream::wrapRest(QStringView wholeText, QString& out)
{
    wrapMore(wholeText, out);
    if (from_ == wholeText.size())
        return;
    if (breakDue_) {
        noteBreak();
        out += u"\r\n";
    }
    out.append(wholeText.sliced(from_));
    from_ = wholeText.size();
    breakDue_ = false;
}

qsizetype LineWrapStream::release()
{
    released_ += from_;
    return std::exchange(from_, 0);
}

QString LineWrapStream::unwrapped(QString writtenSoFar) const
{
    // The k-th added break stands 2k units further on in what was written than its place in
    // the text; each stretch between two of them moves back by the breaks before it.
    char16_t* const data = reinterpret_cast<char16_t*>(writtenSoFar.data());
    const qsizetype n = writtenSoFar.size();
    qsizetype to = 0;
    qsizetype from = 0;
    qsizetype place = 0;
    for (qsizetype k = 0; k < breakCount(); ++k) {
        place += stepToBreak(static_cast<std::size_t>(k));
        const qsizetype at = place + 2 * k;
        if (at + 2 > n)
            break;
        std::memmove(data + to, data + from, static_cast<std::size_t>(at - from) * sizeof(char16_t));
        to += at - from;
        from = at + 2;
    }
    std::memmove(data + to, data + from, static_cast<std::size_t>(n - from) * sizeof(char16_t));
    writtenSoFar.truncate(to + (n - from));
    return writtenSoFar;
}

} // namespace listing
