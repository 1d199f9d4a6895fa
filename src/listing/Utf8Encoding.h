// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QStringView>

namespace listing {

// Appends one code point, below U+110000, as UTF-8 to a byte string (QByteArray or
// std::string). The code point is written as given; what to make of a surrogate is the caller's.
template <typename Bytes>
void appendCodePointAsUtf8(Bytes& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text as UTF-8: a surrogate pair becomes one 4-byte sequence, a lone surrogate (a hard
// line cut can leave one) becomes U+FFFD, where QString::toUtf8 would write "?".
QByteArray utf8Bytes(QStringView text);

} // namespace listing
