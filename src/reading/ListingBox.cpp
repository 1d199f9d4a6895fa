// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "reading/ListingBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace reading {

namespace {

// A stand-in's character format holds the character it stands for and is marked by an object
// type, which Qt does not pass on to text typed or pasted next to it (a property alone it would).
// Only a U+FFFC is drawn as an object, so the stand-in is drawn as the letter it is.
constexpr int standInObjectType = QTextFormat::UserObject + 1;
constexpr int standsForProperty = QTextFormat::UserProperty + 1;

bool isBoxBreak(QChar c)
{
    return c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Where the listing line holding the position starts.
int lineStart(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const int inBlock = position - block.position();
    if (inBlock == 0)
        return position;
    const qsizetype before = block.text().lastIndexOf(QChar::LineSeparator, inBlock - 1);
    return block.position() + int(before + 1);
}

// Where the listing line after the one holding the position starts; the end of the document on
// the last line.
int nextLineStart(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const qsizetype after = block.text().indexOf(QChar::LineSeparator, position - block.position());
    if (after >= 0)
        return block.position() + int(after + 1);
    return block.position() + block.length() - (block.next().isValid() ? 0 : 1);
}

} // namespace

char16_t displayStandIn(char16_t c)
{
    switch (c) {
    case 0x2028:
        return u'\u2424'; // SYMBOL FOR NEWLINE
    case 0x2029:
        return u'\u00B6'; // PILCROW SIGN
    case 0xFDD0:
    case 0xFDD1:
        return u'\uFFFD';
    default:
        return 0;
    }
}

namespace {

// Whether the box shows the unit as it is, with nothing to note: anything but CR, LF, the two
// separators and the two frame characters. Written without branches, so that eight in a row
// are tested at once.
inline bool plainUnit(char16_t c)
{
    return (c > u'\r') & ((c & 0xFFFE) != 0x2028) & ((c & 0xFFFE) != 0xFDD0);
}

// Eight units side by side, in the vector registers of any processor the compilers we build with
// (GCC, Clang) target.
using EightUnits = std::uint16_t __attribute__((vector_size(16)));

// How many of eight units in a row are plain before the first that is not (8 if all are),
// tested side by side.
inline int plainUnitsOf8(const char16_t* units)
{
    static_assert(std::endian::native == std::endian::little, "the first unit is the lowest lane");
    EightUnits v;
    std::memcpy(&v, units, sizeof v);
    const EightUnits masked = v & 0xFFFE;
    const auto special = (v <= 0x0D) | (masked == 0x2028) | (masked == 0xFDD0);
    std::uint64_t halves[2];
    std::memcpy(halves, &special, sizeof halves);
    if (halves[0] != 0)
        return std::countr_zero(halves[0]) / 16;
    if (halves[1] != 0)
        return 4 + std::countr_zero(halves[1]) / 16;
    return 8;
}

} // namespace

// Writes the listing's display text from `from` to `to`, which may be the same buffer: the text
// never gets longer. Returns the end of what was written. Positions it notes count from the
// start of the whole display text, of which this piece starts at written.
char16_t* DisplayTextWriter::write(const char16_t* from, const char16_t* const end, char16_t* to)
{
    char16_t* const begin = to;
    const auto lineEnd = [&] {
        ++breaks;
        if (++lineInBlock == blockLines) {
            lineInBlock = 0;
            *to++ = u'\n';
        } else {
            *to++ = u'\u2028';
        }
    };
    while (from != end) {
        // Most of a listing is verse text shown as it is: it is tested and written eight units
        // at a time, up to the next unit to look at. (Eight are read before any is written, and
        // the text never gets longer, so writing in place overwrites only units already read.)
        while (end - from >= 8) {
            EightUnits units;
            std::memcpy(&units, from, sizeof units);
            const int plain = plainUnitsOf8(from);
            if (plain == 8) {
                std::memcpy(to, &units, sizeof units);
                to += 8;
                from += 8;
                continue;
            }
            for (int i = 0; i < plain; ++i)
                *to++ = *from++;
            break;
        }
        while (from != end && plainUnit(*from))
            *to++ = *from++;
        if (from == end)
            break;
        const char16_t c = *from;
        if (c == u'\r') {
            ++from;
            const bool crLf = from != end && *from == u'\n';
            if (crLf)
                ++from;
            else if (loneLineEnds)
                loneLineEnds->append({written + (to - begin), u'\r'});
            lineEnd();
        } else if (c == u'\n') {
            ++from;
            if (loneLineEnds)
                loneLineEnds->append({written + (to - begin), u'\n'});
            lineEnd();
        } else if (const char16_t standIn = displayStandIn(c)) {
            if (standIns)
                standIns->append({written + (to - begin), c});
            *to++ = standIn;
            ++from;
        } else {
            *to++ = *from++;
        }
    }
    written += to - begin;
    return to;
}

void DisplayTextWriter::writeInPlace(QString& text)
{
    auto* begin = reinterpret_cast<char16_t*>(text.data());
    text.truncate(write(begin, begin + text.size(), begin) - begin);
}

namespace {

// What showing a listing ends with, once the box holds its text: the stand-ins marked, and
// every block told its line count.
void finishShowing(QPlainTextEdit& box, const QList<StandIn>& standIns, qsizetype breaks)
{
    QTextDocument* document = box.document();
    if (!standIns.isEmpty()) {
        // Marking the stand-ins is part of showing the listing, nothing to undo.
        const bool undo = document->isUndoRedoEnabled();
        document->setUndoRedoEnabled(false);
        QTextCursor cursor(document);
        QTextCharFormat format;
        format.setObjectType(standInObjectType);
        for (const StandIn& standIn : standIns) {
            cursor.setPosition(int(standIn.at));
            cursor.setPosition(int(standIn.at) + 1, QTextCursor::KeepAnchor);
            format.setProperty(standsForProperty, int(standIn.standsFor));
            cursor.mergeCharFormat(format);
        }
        document->setUndoRedoEnabled(undo);
    }
    // Until a block is laid out the box counts it as one line; tell it the real counts now, so
    // that the scroll bar spans the whole listing before the user has scrolled through it.
    // Every block but the last holds exactly linesPerBlock lines.
    const QTextBlock last = document->lastBlock();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        block.setLineCount(block == last ? int(breaks % linesPerBlock) + 1 : linesPerBlock);
    if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout()))
        emit layout->documentSizeChanged(layout->documentSize());
}

} // namespace

QString listingDisplayText(QString listing, int blockLines, QList<StandIn>* standIns, QList<LoneLineEnd>* loneLineEnds)
{
    DisplayTextWriter writer{.blockLines = blockLines, .standIns = standIns, .loneLineEnds = loneLineEnds};
    writer.writeInPlace(listing);
    return listing;
}

QList<LoneLineEnd> showListingIn(QPlainTextEdit& box, QString listing)
{
    QList<StandIn> standIns;
    QList<LoneLineEnd> loneLineEnds;
    DisplayTextWriter writer{.blockLines = linesPerBlock, .standIns = &standIns, .loneLineEnds = &loneLineEnds};
    writer.writeInPlace(listing);
    box.setPlainText(listing);
    listing = QString(); // the document holds its own copy
    finishShowing(box, standIns, writer.breaks);
    return loneLineEnds;
}

void ListingFill::show(QPlainTextEdit& box, const QString& piece)
{
    // Written beside the piece, which stays as it was given; what a failure half-way wrote of
    // it is taken back.
    const DisplayTextWriter before = writer_;
    const qsizetype standIns = standIns_.size();
    const qsizetype loneLineEnds = loneLineEnds_.size();
    try {
        display_.resize(piece.size());
        auto* to = reinterpret_cast<char16_t*>(display_.data());
        const auto* from = reinterpret_cast<const char16_t*>(piece.constData());
        display_.truncate(writer_.write(from, from + piece.size(), to) - to);
    } catch (...) {
        writer_ = before;
        standIns_.resize(standIns);
        loneLineEnds_.resize(loneLineEnds);
        throw;
    }
    const QString& shown = display_;
    if (started_) {
        // The format setPlainText gives the whole text, given here as it is inserted.
        end_.insertText(shown, format_);
        return;
    }
    // The first line replaces the box's text as a whole listing would, with what that resets
    // (undo, the cursor, the place in the box). Only that line: the box lays out the text it is
    // given at once, and the rest is laid out when it is drawn.
    started_ = true;
    format_ = box.textCursor().charFormat();
    const auto lineBreak = std::find_if(shown.cbegin(), shown.cend(), [](QChar c) { return c == u'\u2028' || c == u'\n'; });
    const qsizetype firstLine = lineBreak == shown.cend() ? shown.size() : lineBreak - shown.cbegin() + 1;
    box.setPlainText(shown.first(firstLine));
    QTextDocument* document = box.document();
    undo_ = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    end_ = QTextCursor(document);
    end_.movePosition(QTextCursor::End);
    // One edit for the rest: the box lays out and signals the change once, at the end.
    end_.beginEditBlock();
    if (firstLine < shown.size())
        end_.insertText(shown.sliced(firstLine), format_);
}

QList<LoneLineEnd> ListingFill::finish(QPlainTextEdit& box)
{
    if (!started_) {
        box.setPlainText(QString());
    } else {
        end_.endEditBlock();
        box.document()->setUndoRedoEnabled(undo_);
        box.document()->setModified(false);
    }
    finishShowing(box, standIns_, writer_.breaks);
    QList<LoneLineEnd> loneLineEnds = std::exchange(loneLineEnds_, {});
    reset();
    return loneLineEnds;
}

QString ListingFill::abandon(QPlainTextEdit& box)
{
    QString listing;
    if (started_) {
        end_.endEditBlock();
        box.document()->setUndoRedoEnabled(undo_);
        // Read back as a finished listing is: its stand-ins marked, its lone line ends known.
        finishShowing(box, standIns_, writer_.breaks);
        listing = listingShownIn(box, loneLineEnds_);
    }
    reset();
    return listing;
}

void ListingFill::reset()
{
    started_ = false;
    display_ = QString();
    end_ = QTextCursor();
    format_ = QTextCharFormat();
    standIns_.clear();
    loneLineEnds_.clear();
    writer_ = DisplayTextWriter{.blockLines = linesPerBlock, .standIns = &standIns_, .loneLineEnds = &loneLineEnds_};
}

QString listingShownIn(const QPlainTextEdit& box, const QList<LoneLineEnd>& loneLineEnds)
{
    const QTextDocument& document = *box.document();
    QString out;
    out.reserve(document.characterCount() + document.characterCount() / 16);
    auto lone = loneLineEnds.cbegin();
    const auto lineEnd = [&](qsizetype at) {
        while (lone != loneLineEnds.cend() && lone->at < at)
            ++lone;
        if (lone != loneLineEnds.cend() && lone->at == at)
            out += QChar(lone->unit);
        else
            out += u"\r\n";
    };
    QTextCursor cursor(box.document());
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        const qsizetype position = block.position();
        if (position > 0)
            lineEnd(position - 1); // the block break before this block
        // Raw text: the no-break spaces stay as they are.
        const QString text = block.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (isBoxBreak(c)) {
                lineEnd(position + i);
                continue;
            }
            // A stand-in comes back as what it stands for; the same character typed or read
            // from a verse has no mark and stays itself.
            if (c == u'\u2424' || c == u'\u00B6' || c == u'\uFFFD') {
                cursor.setPosition(int(position + i) + 1);
                const QTextCharFormat format = cursor.charFormat();
                const char16_t standsFor = char16_t(format.intProperty(standsForProperty));
                if (format.objectType() == standInObjectType && displayStandIn(standsFor) == c) {
                    out += QChar(standsFor);
                    continue;
                }
            }
            out += c;
        }
    }
    return out;
}

ListingBox::ListingBox(QWidget* parent) : QPlainTextEdit(parent)
{
    // A listing line is one line on screen.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
}

void ListingBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        tripleClickUntil_ = QDeadlineTimer(QApplication::doubleClickInterval());
        doubleClickAt_ = event->position();
    }
}

void ListingBox::mousePressEvent(QMouseEvent* event)
{
    const bool tripleClick = event->button() == Qt::LeftButton && !tripleClickUntil_.hasExpired()
                             && (event->position() - doubleClickAt_).manhattanLength() < QApplication::startDragDistance();
    tripleClickUntil_ = QDeadlineTimer();
    if (!tripleClick) {
        QPlainTextEdit::mousePressEvent(event);
        return;
    }
    // The line with its line end, as a triple-click takes a paragraph with its break.
    const int at = cursorForPosition(event->position().toPoint()).position();
    QTextCursor line(document());
    line.setPosition(lineStart(*document(), at));
    line.setPosition(nextLineStart(*document(), at), QTextCursor::KeepAnchor);
    setTextCursor(line);
    event->accept();
}

void ListingBox::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool up = event->key() == Qt::Key_Up;
    const bool byLine
        = (up || event->key() == Qt::Key_Down)
          && (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
          && !event->matches(QKeySequence::MoveToStartOfDocument) && !event->matches(QKeySequence::MoveToEndOfDocument)
          && !event->matches(QKeySequence::SelectStartOfDocument) && !event->matches(QKeySequence::SelectEndOfDocument);
    if (!byLine) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // As between paragraphs: up to the start of this line, or of the one before when already
    // there; down to the start of the next line, or the end of the last one.
    QTextCursor cursor = textCursor();
    const int at = cursor.position();
    int to = 0;
    if (up) {
        to = lineStart(*document(), at);
        if (to == at && at > 0)
            to = lineStart(*document(), at - 1);
    } else {
        to = nextLineStart(*document(), at);
    }
    cursor.setPosition(to, modifiers & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
}

} // namespace reading
