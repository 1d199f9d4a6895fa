// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/Utf8Encoding.h"

#include <QChar>

namespace listing {

QByteArray utf8Bytes(QStringView text)
{
    QByteArray out;
    // Three bytes per unit covers any BMP unit, and a pair's four bytes fit in its two units' six.
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Bounding i + 1 makes a high surrogate at the very end count as a lone one.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendCodePointAsUtf8(out, QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            appendCodePointAsUtf8(out, 0xFFFD);
        } else {
            appendCodePointAsUtf8(out, u);
        }
    }
    return out;
}

} // namespace listing
