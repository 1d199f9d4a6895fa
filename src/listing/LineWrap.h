// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace listing {

// How the lookup and the search wrap their listing: cuts the text into pieces of at most charLimit
// UTF-16 units and puts CR LF after every piece but the last. A piece ends after the last
// space (U+0020) within reach; without one it is cut hard after exactly charLimit units, which
// may fall inside a word or between the CR and the LF of an existing line end. The count runs
// from the previous cut, not from the previous line end, and nothing is removed.
//
// A hard cut never splits a surrogate pair: when the last unit of the piece is a high surrogate
// followed by its low surrogate, the piece is one unit shorter. With a limit of 1 such a pair
// cannot fit at all and becomes a piece of two units, the one case where a piece exceeds the
// limit.
//
// A limit below 1 cuts nothing: the text comes back unchanged, so a bad limit can never loop.
//
// Reads the text once and writes the result once, in time linear in the text's length.
QString addLineBreaks(QStringView text, int charLimit);

// The same wrapping done in the text's own buffer, which grows by the added line breaks only:
// for a whole edition's listing, no second copy. Either the text is wrapped or, when memory runs
// out, it is left as it was and the error propagates.
void addLineBreaksInPlace(QString& text, int charLimit);

// The same wrapping for a text that is still being written: each call gets the whole text so
// far and appends to out what can be decided of it, and the end appends the rest. What out gets
// in all is exactly addLineBreaks of the whole text. The text may move between calls; it is read
// from where the last cut left off, so the work is linear in its length.
class LineWrapStream {
public:
    explicit LineWrapStream(int charLimit) : limit_(charLimit) {}

    void wrapMore(QStringView textSoFar, QString& out);
    void wrapRest(QStringView wholeText, QString& out);

    // Forgets the part of the text already wrapped and returns its length: the caller drops
    // that many units from the text's start, and the next call gets the text without them.
    qsizetype release();

    // What the stream has written in all so far, with the line breaks it added taken out again:
    // the text it was given, up to where it has wrapped.
    QString unwrapped(QString writtenSoFar) const;

private:
    void addBreak(char16_t*& to);
    void noteBreak();
    qsizetype breakCount() const;
    qsizetype stepToBreak(std::size_t k) const;
    bool shortSteps() const { return limit_ <= 0xFFFF; }

    qsizetype limit_;
    qsizetype from_ = 0;     // where the undecided rest starts
    bool breakDue_ = false;  // a cut was made at from_: CR LF goes there if any text follows
    qsizetype released_ = 0; // units of the text dropped before from_ counts
    // Where each added CR LF stands in the text given (the place of the cut it follows), noted
    // as the distance from the one before: the length of a piece, which is never more than the
    // limit (or 2). Two bytes each under a limit below 65,536, as every window's is: a whole
    // edition's breaks then take a block the heap reuses, rather than fresh pages every search.
    std::vector<std::uint16_t> shortStepsToBreaks_;
    std::vector<qsizetype> stepsToBreaks_; // under a larger limit
    qsizetype lastBreak_ = 0;
};

} // namespace listing
