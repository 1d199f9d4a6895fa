// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace listing {

// How a window writes its saved file: UTF-8 with its byte-order mark, or the system's
// character set for text that is not Unicode.
enum class SaveEncoding { Utf8, SystemDefault };

// EF BB BF, then the text as UTF-8. A surrogate pair becomes one 4-byte sequence, a lone
// surrogate (a hard line cut can leave one) becomes EF BF BD.
QByteArray utf8WithByteOrderMark(QStringView text);

// The text in the named character set, if that set holds every character of it exactly: the
// bytes read back give the same text. Nothing when a character does not fit or the set is
// unknown. Names are the system's (see platform/OperatingSystem.h).
std::optional<QByteArray> encodeExactly(QStringView text, const QByteArray& charset);

// The saved file's bytes. SystemDefault writes the system character set only when it holds the
// text exactly, and the UTF-8 form with its mark otherwise: a letter the set lacks is never
// turned into "?" or a look-alike. A UTF-8 system set means the UTF-8 form with its mark.
QByteArray encodeListing(QStringView text, SaveEncoding encoding, const QByteArray& systemCharset);

// The system character set for text that is not Unicode: on Windows the ANSI code page
// ("CP1252"), elsewhere the character set of the user's locale as the environment gives it now.
QByteArray systemCharset();

} // namespace listing
