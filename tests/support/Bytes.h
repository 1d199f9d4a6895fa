// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Expected file contents written byte by byte.
#include <QByteArray>

#include <initializer_list>

inline QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray out;
    for (unsigned char c : list)
        out += char(c);
    return out;
}

// UTF-8's byte-order mark.
inline const QByteArray bom = bytes({0xEF, 0xBB, 0xBF});
