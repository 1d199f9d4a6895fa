// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/ListingText.h"

namespace listing {

namespace {
const QString crlf = QStringLiteral("\r\n");
}

qsizetype ListingText::lineCount() const
{
    if (text_.isEmpty())
        return 0;
    const qsizetype breaks = text_.count(crlf);
    // A text ending in CR LF has as many lines as breaks, otherwise its unterminated tail is one
    // more: "a\r\nb" has one break and two lines.
    return text_.endsWith(crlf) ? breaks : breaks + 1;
}

QString ListingText::line(qsizetype index) const
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < index; ++i) {
        const qsizetype end = text_.indexOf(crlf, start);
        if (end < 0)
            return QString();
        start = end + 2;
    }
    // An index at or past the end, including the empty piece after a final CR LF, gives an empty
    // string.
    if (start >= text_.size())
        return QString();
    const qsizetype end = text_.indexOf(crlf, start);
    return text_.mid(start, end < 0 ? -1 : end - start);
}

void ListingText::append(QStringView line)
{
    if (text_.isEmpty() || text_.endsWith(crlf)) {
        text_ += line;
        text_ += crlf;
    } else {
        // The last line has no line end yet, so it gets its CR LF first, and the new line is left
        // without one.
        text_ += crlf;
        text_ += line;
    }
}

} // namespace listing
