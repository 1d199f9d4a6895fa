// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "reading/ReadingWindowTable.h"

#include <QStringView>

#include <algorithm>

namespace support {

// The row of the given class name ("TForm3"), or nullptr.
inline const reading::ReadingWindowRow* findReadingWindowRow(QStringView className)
{
    const auto rows = reading::readingWindowTable();
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [className](const reading::ReadingWindowRow& row) { return row.className == className; });
    return it == rows.end() ? nullptr : &*it;
}

} // namespace support
