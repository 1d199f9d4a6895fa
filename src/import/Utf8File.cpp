// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/Utf8File.h"

#include "import/ImportError.h"

#include <QFile>

#include <cstring>

namespace import {

namespace {

// The length of the well-formed UTF-8 sequence at `i`, or 0 (overlong forms, surrogates and
// code points past U+10FFFF are not UTF-8).
qsizetype sequenceLength(QByteArrayView bytes, qsizetype i)
{
    // Reads bytes as unsigned so that comparisons against 0x80 and above work whatever the sign of
    // char.
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    // Bounds for the second byte: E0 needs at least A0 (no overlong forms), ED at most 9F (no
    // surrogates), F0 at least 90, F4 at most 8F (nothing past U+10FFFF). For example, E0 80 80
    // returns 0.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        // C0, C1, F5 to FF and a stray continuation byte as lead are never valid.
        return 0;
    }
    // A sequence cut off at the end of the bytes counts as invalid.
    if (i + length > bytes.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

} // namespace

// Columns count code points, not bytes; the returned position is that of the first bad byte, and
// offset, when given, receives its byte index. All-valid input, empty included, gives nullopt.
std::optional<TextPosition> firstInvalidUtf8(QByteArrayView bytes, qsizetype* offset)
{
    TextPosition position;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = sequenceLength(bytes, i);
        if (!length) {
            if (offset)
                *offset = i;
            return position;
        }
        if (bytes[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else {
            ++position.column;
        }
        i += length;
    }
    return std::nullopt;
}

TextPosition positionOf(QByteArrayView bytes, qsizetype offset)
{
    TextPosition position;
    for (qsizetype i = 0; i < offset && i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++position.column;
        }
    }
    return position;
}

// Splits the bytes at each markup byte and returns the offset just before the first stretch
// holding more than longest non-blank bytes, or -1. With markup '<', longest 3 and "<a>    bc<",
// the stretch "a>    bc" counts a, >, b, c, exceeds 3, and 0 is returned.
qsizetype firstLongRun(QByteArrayView bytes, char markup, qsizetype longest)
{
    const char* const data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    while (start < size) {
        const void* found = std::memchr(data + start, markup, static_cast<size_t>(size - start));
        const qsizetype end = found ? static_cast<const char*>(found) - data : size;
        // Only a stretch longer than the bound can hold too much; its white space is no text.
        if (end - start > longest) {
            qsizetype text = 0;
            for (qsizetype i = start; i < end; ++i) {
                const char c = data[i];
                if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && ++text > longest)
                    return start > 0 ? start - 1 : 0;
            }
        }
        // Skips the markup byte; after the last stretch, end equals size and start passes it.
        start = end + 1;
    }
    return -1;
}

QString utf8Problem(const QString& path, QByteArrayView bytes)
{
    qsizetype offset = 0;
    const std::optional<TextPosition> bad = firstInvalidUtf8(bytes, &offset);
    if (!bad)
        return {};
    // The offending byte as two upper-case hex digits, e.g. 0xC0 gives "C0".
    const QString hex
        = QStringLiteral("%1").arg(static_cast<unsigned char>(bytes[offset]), 2, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("%1:%2:%3: not UTF-8 text (byte 0x%4)").arg(path).arg(bad->line).arg(bad->column).arg(hex);
}

QByteArray readFileBytes(const QString& path, const QString& what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1%2: %3")
                 .arg(what.isEmpty() ? QString() : what + QLatin1Char(' '), path, file.errorString()));
    QByteArray bytes = file.readAll();
    // A read error after a successful open also fails, so a partial readAll is never returned.
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("cannot read %1%2: %3")
                 .arg(what.isEmpty() ? QString() : what + QLatin1Char(' '), path, file.errorString()));
    return bytes;
}

QString readUtf8File(const QString& path, const QString& what, bool* markSkipped)
{
    const QByteArray bytes = readFileBytes(path, what);
    // Validation comes before decoding, so fromUtf8 never has to replace bad bytes.
    const QString problem = utf8Problem(path, bytes);
    if (!problem.isEmpty())
        fail(problem);
    QString text = QString::fromUtf8(bytes);
    // The mark is removed only after decoding, as the single character U+FEFF; markSkipped is
    // optional.
    const bool mark = text.startsWith(QChar(0xFEFF));
    if (mark)
        text.remove(0, 1);
    if (markSkipped)
        *markSkipped = mark;
    return text;
}

} // namespace import
