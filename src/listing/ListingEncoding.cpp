// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/ListingEncoding.h"

#include "platform/OperatingSystem.h"
#include "listing/Utf8Encoding.h"

#include <QString>

namespace listing {

namespace {

// Upper-casing first makes the comparison ignore case, so "utf-8" and "Utf8" match too; CP65001 is
// the Windows code page name for UTF-8.
bool isUtf8(const QByteArray& charset)
{
    const QByteArray name = charset.toUpper();
    return name == "UTF-8" || name == "UTF8" || name == "CP65001";
}

} // namespace

QByteArray utf8WithByteOrderMark(QStringView text)
{
    return QByteArray("\xEF\xBB\xBF") + utf8Bytes(text);
}

std::optional<QByteArray> encodeExactly(QStringView text, const QByteArray& charset)
{
    // An empty name gives nothing without asking the platform, so encodeListing then writes UTF-8
    // with its mark.
    if (charset.isEmpty())
        return std::nullopt;
    return platform::encodeExactly(text, charset);
}

QByteArray encodeListing(QStringView text, SaveEncoding encoding, const QByteArray& systemCharset)
{
    // Under SystemDefault a UTF-8 system set skips the exact attempt and takes the marked UTF-8
    // form below.
    if (encoding == SaveEncoding::SystemDefault && !isUtf8(systemCharset)) {
        if (std::optional<QByteArray> bytes = encodeExactly(text, systemCharset))
            return *bytes;
    }
    return utf8WithByteOrderMark(text);
}

QByteArray systemCharset()
{
    return platform::systemCharset();
}

} // namespace listing
