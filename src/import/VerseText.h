#pragma once

#include <QString>
#include <QStringView>

namespace import {

// The plain text of one verse, built while its markup is read. Markup that stood between two
// words must not glue them together ("God<note>..</note>created"), yet a note after a word and
// before a comma must not leave a space before the comma.
class VerseText {
public:
    static constexpr QChar softBreakMark = QChar(0x0001);

    void append(QStringView text) { buffer_ += text; }
    // A line, paragraph or division boundary: white space.
    void separator() { buffer_ += QLatin1Char(' '); }
    // Where a note stood, or a quotation or added words start or end: a space only between two
    // words, none next to punctuation.
    void softBreak() { buffer_ += softBreakMark; }
    bool empty() const { return buffer_.isEmpty(); }

    // Runs of white space become one space, soft breaks are placed, the ends are trimmed.
    QString finish() const { return finished(buffer_); }
    static QString finished(QStringView raw);

private:
    QString buffer_;
};

} // namespace import
