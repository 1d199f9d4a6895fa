// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

namespace listing {

// The listing as one UTF-16 text with CR LF after every line. The empty piece after a final
// CR LF is not a line: the empty text has no lines, and "\r\n" is one empty line.
class ListingText {
public:
    ListingText() = default;
    explicit ListingText(QString text) : text_(std::move(text)) {}

    const QString& text() const { return text_; }
    void setText(QString text) { text_ = std::move(text); }
    void clear() { text_.clear(); }

    qsizetype lineCount() const;
    QString line(qsizetype index) const;

    // After an empty text or a final CR LF: the line, then CR LF. Otherwise CR LF, then the
    // line, leaving the text without a final CR LF.
    void append(QStringView line);

private:
    QString text_;
};

} // namespace listing
