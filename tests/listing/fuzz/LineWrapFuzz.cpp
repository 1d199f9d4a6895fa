// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzzes the line wrapping against the properties every wrapping must hold.
#include "listing/LineWrap.h"

#include "WrapProperties.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The limits in use and the smallest ones, where cuts come thickest.
constexpr int limits[] = {1, 2, 3, 10, 80, 88, 100, 150};

// Mostly units the wrapping treats specially, so short inputs reach every branch.
constexpr char16_t alphabet[] = {u'a', u'b', u' ', u' ', u'\r', u'\n', 0xD83D, 0xDE00, u'\t', 0x00A0, 0x3000, u'x'};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t head = data[0];
    ++data;
    --size;

    int limit = limits[head % std::size(limits)];
    if (head & 0x80) // any limit up to 64 now and then
        limit = 1 + (head & 0x3f);

    QString text;
    if (head & 0x40) {
        // Raw UTF-16 units, two bytes each.
        for (std::size_t k = 0; k + 1 < size; k += 2)
            text += QChar(char16_t(data[k] | (data[k + 1] << 8)));
    } else {
        for (std::size_t k = 0; k < size; ++k) {
            const std::uint8_t b = data[k];
            if (b < 0xC0) {
                text += QChar(alphabet[b % std::size(alphabet)]);
            } else {
                // A surrogate pair, or the CR LF of a line end.
                text += (b & 1) ? QStringLiteral("\r\n") : QString(QChar(char16_t(0xD83D))) + QChar(char16_t(0xDE00));
            }
        }
    }

    const QString wrapped = listing::addLineBreaks(text, limit);
    const std::string violation = listing_test::wrapViolation(text, limit, wrapped);
    if (!violation.empty()) {
        std::fprintf(stderr, "limit %d: %s\n", limit, violation.c_str());
        std::abort();
    }
    return 0;
}
