// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QPlainTextEdit>
#include <QPointF>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextCursor>

namespace reading {

// How a listing is shown in its box, a QPlainTextEdit without line wrapping.
//
// The box keeps one text block per paragraph, and filling a document costs a few microseconds
// per block: a whole edition wrapped at 80 (some 100,000 lines) takes about 40 ms this way and
// close to half a second as one block per line. So the box gets its lines in blocks of
// linesPerBlock, with a line separator (U+2028) between the lines of one block. On screen the
// lines stand exactly as separate blocks would: the box breaks no line itself, and each block
// is told its line count up front, so the scroll range is exact from the start.
//
// What the scheme costs, and what pays for it here:
// - Qt's text widgets treat a block as a paragraph: a triple-click would select 32 lines, and a
//   move by paragraph (Ctrl+Up and Ctrl+Down in most editors) 32 lines at once. ListingBox
//   selects and moves by listing line itself (the stretch between two line breaks of the box).
// - A line separator or paragraph separator inside a verse (and the two characters QTextDocument
//   keeps for frames, U+FDD0 and U+FDD1) would break the line on screen and come back as a line
//   end. Such a character is shown as a stand-in that carries the original in its character
//   format, and is read back as itself: the listing's line ends are only its own.
// - A block takes its text direction from its first line, so the reading window sets the
//   direction for the whole box.
// - Left as they are: a screen reader that asks for a paragraph gets a block of lines, a copied
//   stand-in is pasted as the stand-in, and a drag after a triple-click extends by character.
inline constexpr int linesPerBlock = 32;

// A character of the listing that the box shows as a stand-in: where, in the box's text.
struct StandIn {
    qsizetype at;
    char16_t standsFor;
    friend bool operator==(const StandIn&, const StandIn&) = default;
};

// A line end of the listing that is not CR LF (the lone CR or LF that a hard cut leaves): where
// its line break stands in the box's text, and the unit it was.
struct LoneLineEnd {
    qsizetype at;
    char16_t unit;
    friend bool operator==(const LoneLineEnd&, const LoneLineEnd&) = default;
};

// Turns a listing into the text the box shows, piece by piece (see listingDisplayText); the
// line count and the noted places run on from one piece to the next.
struct DisplayTextWriter {
    int blockLines = linesPerBlock;
    QList<StandIn>* standIns = nullptr;
    QList<LoneLineEnd>* loneLineEnds = nullptr;
    int lineInBlock = 0;
    qsizetype breaks = 0;  // line breaks written so far
    qsizetype written = 0; // units written so far

    // Writes [from, end) to `to`, which may be from itself (the text never gets longer); returns
    // the end of what was written. A piece must not end between the CR and the LF of a line end.
    char16_t* write(const char16_t* from, const char16_t* end, char16_t* to);
    void writeInPlace(QString& text);
};

// Every line end of the listing (CR LF, or the lone CR or LF that a hard cut leaves) becomes
// one line break of the box: a line separator, or, after every blockLines-th line, a block
// break. A character of the listing that the box would take for a break becomes its stand-in,
// noted in standIns when given; a lone CR or LF is noted in loneLineEnds when given. Works in
// the listing's own buffer when nothing else shares it.
QString listingDisplayText(QString listing, int blockLines = linesPerBlock, QList<StandIn>* standIns = nullptr,
                           QList<LoneLineEnd>* loneLineEnds = nullptr);

// What the box shows in place of a character that would break its line, or 0 if the character
// is shown as it is.
char16_t displayStandIn(char16_t c);

// Replaces the box's text with the listing, in one call. The box then holds the only lasting
// copy: the lone line ends it returns are what it takes, with listingShownIn, to give back the
// listing exactly. Give the listing by move and no other copy of it is made.
QList<LoneLineEnd> showListingIn(QPlainTextEdit& box, QString listing);

// Shows a listing in a box piece by piece as it is written, which ends as showListingIn would
// leave the box. show gets the pieces in order, each ending with the LF of a line end but for
// the last; finish returns the lone line ends, as showListingIn does. Nothing of the box is drawn
// in between, as long as its thread does not return to its event loop. A piece that fails to
// show leaves nothing of itself in the fill.
class ListingFill {
public:
    ListingFill() = default;
    ListingFill(const ListingFill&) = delete;
    ListingFill& operator=(const ListingFill&) = delete;

    void show(QPlainTextEdit& box, const QString& piece);
    QList<LoneLineEnd> finish(QPlainTextEdit& box);
    // Ends a fill that will not be finished, leaving the box usable (its text replaced next),
    // and returns the pieces shown, one after the other, exactly as given; the fill starts
    // afresh.
    QString abandon(QPlainTextEdit& box);

private:
    void reset();

    QList<StandIn> standIns_;
    QList<LoneLineEnd> loneLineEnds_;
    DisplayTextWriter writer_{.blockLines = linesPerBlock, .standIns = &standIns_, .loneLineEnds = &loneLineEnds_};
    QString display_; // a piece as the box shows it; its buffer serves every piece
    bool started_ = false;
    bool undo_ = false;
    QTextCharFormat format_;
    QTextCursor end_;
};

// The box's text as a listing: its lines with CR LF after each but the last, which is what the
// user sees (an edit by hand is saved so), except at the lone line ends given, which come back
// as they were. Stand-ins come back as the characters they stand for. Reads the box a block at
// a time, so the result is the only copy of the whole text it makes.
QString listingShownIn(const QPlainTextEdit& box, const QList<LoneLineEnd>& loneLineEnds = {});

// The listing box: a QPlainTextEdit whose triple-click selects the one listing line under the
// pointer (with its line end) and whose Ctrl+Up and Ctrl+Down move to the start of the previous
// or next listing line (with Shift, selecting), as they would if every line were a block.
class ListingBox final : public QPlainTextEdit {
public:
    explicit ListingBox(QWidget* parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QDeadlineTimer tripleClickUntil_;
    QPointF doubleClickAt_;
};

} // namespace reading
