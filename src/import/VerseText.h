// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QStringView>

namespace import {

// The plain text of one verse, built while its markup is read: the source's own characters and
// white space. A left-out element (a note, a cross reference, a title) adds nothing, so no space
// appears where the source had none: before a danda or a fullwidth comma, between two Chinese or
// Thai words.
class VerseText {
public:
    void append(QStringView text) { buffer_ += text; }
    // A line, paragraph or division boundary: white space, as a line end in the source is.
    void separator() { buffer_ += QLatin1Char(' '); }
    bool empty() const { return buffer_.isEmpty(); }

    // Runs of white space become one space and the ends are trimmed.
    QString finish() const { return finished(buffer_); }
    static QString finished(QStringView raw);

private:
    QString buffer_;
};

} // namespace import
