// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QStringView>

namespace import {

// The most text one verse may hold, in bytes of UTF-8. The longest verses of real editions are a
// few kilobytes; anything near this is a damaged or hostile source, and refusing it early keeps
// an import's memory bounded by its largest book.
inline constexpr qsizetype maxVerseBytes = 1024 * 1024;

// What a stretch of source between two markers may hold besides a verse's text (the marker's
// name, its number or attributes) before it is refused unread.
inline constexpr qsizetype markupAllowance = 4096;

// Whether a verse's text is longer than maxVerseBytes in UTF-8.
bool overVerseBound(QStringView text);

// The plain text of one verse, built while its markup is read: the source's own characters and
// white space. A left-out element (a note, a cross reference, a title) adds nothing, so no space
// appears where the source had none: before a danda or a fullwidth comma, between two Chinese or
// Thai words. Every format's verses are finished by the same rule, so that one text gives the
// same row from every format.
class VerseText {
public:
    void append(QStringView text) { buffer_ += text; }
    // Room for `size` units at once, for a reader that knows how long its source is.
    void reserve(qsizetype size) { buffer_.reserve(size); }
    // A line, paragraph or division boundary: a line break, as a line end in the source is.
    void separator() { buffer_ += QLatin1Char('\n'); }
    bool empty() const { return buffer_.isEmpty(); }
    // Already more UTF-16 units than a verse may have bytes, so surely too long: readers check
    // this as text comes, before a runaway verse fills memory.
    bool overBound() const { return buffer_.size() > maxVerseBytes; }

    QString finish() const { return finished(buffer_); }
    // Runs of white space become one space and the ends are trimmed; a run holding a line break
    // between two characters of a script written without spaces (Chinese, Japanese) is no space
    // at all, as a line that wraps there joins without one.
    static QString finished(QStringView raw);

    // Han, kana, Bopomofo, Yi and their punctuation and fullwidth forms: East Asian wide and
    // fullwidth characters of scripts that put no space between words (and halfwidth katakana,
    // which is Japanese too). Not Hangul: Korean puts spaces between words. Not the wide
    // symbols and emoji.
    static bool joinsAcrossLineBreaks(char32_t c);

private:
    QString buffer_;
};

} // namespace import
