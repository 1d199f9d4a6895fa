// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

namespace listing {

// Creates the file at path, or empties an existing one in place, and writes the bytes. The old
// file is never removed first, so a failure cannot lose more than the new content.
// Throws std::runtime_error (UTF-8 message):
//   Cannot create file "PATH". REASON     when the file cannot be opened for writing; PATH in
//                                         the system's own form, REASON in its own words
//   Stream write error: REASON            when writing or closing fails part-way; what was
//                                         written before stays in the file
void writeFile(const QString& path, QByteArrayView bytes);

} // namespace listing
