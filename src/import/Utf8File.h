// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace import {

// Where a byte stands in a text file: line and column from 1, columns counted in characters.
struct TextPosition {
    qsizetype line = 1;
    qsizetype column = 1;
};

// The position of the first byte that does not belong to well-formed UTF-8, or nullopt.
std::optional<TextPosition> firstInvalidUtf8(QByteArrayView bytes, qsizetype* offset = nullptr);

// Where the byte at `offset` stands.
TextPosition positionOf(QByteArrayView bytes, qsizetype offset);

// Where the first stretch between two `markup` bytes that holds more than `longest` bytes other
// than white space starts (the offset of the markup byte before it, or 0), or -1. Text that long with no marker is more than
// any verse may hold; it is found before any of it is decoded.
qsizetype firstLongRun(QByteArrayView bytes, char markup, qsizetype longest);

// The file's bytes; throws ImportError naming the file (`what` says which file it is:
// "mapping file") when it cannot be read.
QByteArray readFileBytes(const QString& path, const QString& what);

// The file's text, without a leading byte order mark; throws ImportError when it cannot be read
// or is not UTF-8, naming the line and column of the first bad byte.
QString readUtf8File(const QString& path, const QString& what, bool* markSkipped = nullptr);

// "PATH:LINE:COLUMN: not UTF-8 text (byte 0xE9)" for the first bad byte, or an empty string.
QString utf8Problem(const QString& path, QByteArrayView bytes);

} // namespace import
