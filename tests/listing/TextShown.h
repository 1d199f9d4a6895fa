// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <string>

namespace listing_test {

// A listing text as readable ASCII for failure messages: CR, LF and units outside ASCII escaped.
inline std::string shown(QStringView text)
{
    std::string out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r')
            out += "\\r";
        else if (u == u'\n')
            out += "\\n";
        else if (u == u'\\')
            out += "\\\\";
        else if (u >= 0x20 && u < 0x7f)
            out += static_cast<char>(u);
        else
            out += "\\u" + QString::number(u, 16).rightJustified(4, u'0').toStdString();
    }
    return out;
}

} // namespace listing_test
