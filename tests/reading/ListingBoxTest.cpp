// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "reading/ListingBox.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QVariant>

#include <string>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
constexpr QChar ls = QChar::LineSeparator;

TEST(ListingDisplayText, EveryLineEndIsOneBreakAndEveryNthABlockBreak)
{
    const struct {
        QString listing;
        int blockLines;
        QString shown;
    } cases[] = {
        {u""_s, 2, u""_s},
        {u"\r\n"_s, 2, QString(ls)},
        {u"a\r\nb\r\nc\r\n"_s, 2, u"a"_s + ls + u"b\nc"_s + ls},
        {u"a\r\nb\r\nc"_s, 1, u"a\nb\nc"_s},
        // The lone CR and LF of a hard cut are line ends as well, each its own.
        {u"abc\r\r\n\ndef"_s, 8, u"abc"_s + ls + ls + ls + u"def"_s},
        {u"\n\r"_s, 8, QString(ls) + ls},
        {u"no break\u00A0here"_s, 8, u"no break\u00A0here"_s},
        // A separator inside a verse is no line end: it is shown as a stand-in.
        {u"\u05D1\u05B0\u2028\u05E8\r\n"_s, 8, u"\u05D1\u05B0\u2424\u05E8"_s + ls},
        {u"\u0641\u064A\u2029\u0627\r\n\u8D77\u521D\uFDD0\uFDD1"_s, 1,
         u"\u0641\u064A\u00B6\u0627\n\u8D77\u521D\uFFFD\uFFFD"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::listingDisplayText(c.listing, c.blockLines), c.shown) << c.listing.toStdString();

    QList<reading::StandIn> standIns;
    reading::listingDisplayText(u"a\u2028\r\n\u2029\uFDD1"_s, 8, &standIns);
    EXPECT_EQ(standIns, (QList<reading::StandIn>{{1, u'\u2028'}, {3, u'\u2029'}, {4, u'\uFDD1'}}));
}

// The display text one unit at a time, the plain reading of the rule, for the scan that
// looks at eight units at once to be held against.
QString displayTextUnitByUnit(const QString& listing, int blockLines)
{
    QString out;
    int lineInBlock = 0;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const char16_t c = listing[i].unicode();
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < listing.size() && listing[i + 1] == u'\n')
                ++i;
            lineInBlock = (lineInBlock + 1) % blockLines;
            out += lineInBlock == 0 ? QChar(u'\n') : ls;
        } else if (const char16_t standIn = reading::displayStandIn(c)) {
            out += QChar(standIn);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

// Every character the rule treats apart, at every place around the eight-unit steps, in lines
// of the editions' scripts with surrogate pairs and curly quotes.
TEST(ListingDisplayText, IsTheUnitByUnitRuleAtEveryOffset)
{
    const QString lines[] = {
        u"\u201CIn the beginning\u201D \u2018God\u2019 created"_s,
        u"\u0906\u0926\u093F \u092E\u0947\u0902 \u092A\u0930\u092E\u0947\u0936\u094D\u0935\u0930 \u0964"_s,
        u"\u8D77\u521D\uFF0C\u795E\u521B\u9020\u5929\u5730\u3002\U00020000\U0001F4D6"_s,
        u"\u0641\u064A \u0627\u0644\u0628\u062F\u0621 \u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA"_s,
        u"\u0F60\u0F42\u0F7C\u0F0B\u0F58\u0F0B\u0F51\u0F40\u0F7C\u0F53\u0F0B\u0F58\u0F46\u0F7C\u0F42\u0F0D"_s,
    };
    const QString specials[]
        = {u"\r\n"_s,   u"\r"_s,     u"\n"_s,     u"\n\r"_s,   u"\u2028"_s, u"\u2029"_s, u"\uFDD0"_s, u"\uFDD1"_s,
           u"\u2027"_s, u"\u202A"_s, u"\uFDCF"_s, u"\uFDD2"_s, u"\u000C"_s, u"\u000E"_s, u"\t"_s};
    for (const QString& line : lines) {
        for (const QString& special : specials) {
            for (qsizetype at = 0; at <= std::min<qsizetype>(line.size(), 17); ++at) {
                QString listing = line;
                listing.insert(at, special);
                listing += u"\r\n"_s + line + u"\r"_s;
                for (const int blockLines : {1, 2, 32}) {
                    QList<reading::StandIn> standIns;
                    QList<reading::LoneLineEnd> loneLineEnds;
                    const QString shown = reading::listingDisplayText(listing, blockLines, &standIns, &loneLineEnds);
                    ASSERT_EQ(shown, displayTextUnitByUnit(listing, blockLines))
                        << listing.toStdString() << " at " << at << ", blocks of " << blockLines;
                    for (const reading::StandIn& standIn : standIns)
                        EXPECT_EQ(shown[standIn.at], QChar(reading::displayStandIn(standIn.standsFor)));
                    // The listing's last line end is a lone CR, so there is at least one.
                    ASSERT_FALSE(loneLineEnds.isEmpty());
                    EXPECT_EQ(loneLineEnds.back(), (reading::LoneLineEnd{shown.size() - 1, u'\r'}));
                }
            }
        }
    }
}

class ListingBoxTest : public ::testing::Test {
protected:
    ListingBoxTest()
    {
        for (QPlainTextEdit* box : {static_cast<QPlainTextEdit*>(&grouped), &plain}) {
            box->setLineWrapMode(QPlainTextEdit::NoWrap);
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            box->resize(600, 300);
            box->show();
        }
    }
    ~ListingBoxTest() override
    {
        grouped.hide();
        plain.hide();
    }

    reading::ListingBox grouped;
    QPlainTextEdit plain; // one block per line: what the box must look like
};

TEST_F(ListingBoxTest, ShowsEveryLineAndScrollsOverTheWholeListingAtOnce)
{
    QString listing;
    for (int i = 0; i < 1000; ++i)
        listing += u"Kejadian-1:%1--baris\r\n"_s.arg(i);
    listing += u"last line"_s;

    reading::showListingIn(grouped, listing);
    plain.setPlainText(listing);
    QApplication::processEvents();

    EXPECT_EQ(grouped.toPlainText(), plain.toPlainText());
    EXPECT_EQ(grouped.document()->lineCount(), 1001);
    EXPECT_LT(grouped.document()->blockCount(), 100);
    // The scroll range is the real one before anything has been laid out.
    EXPECT_EQ(grouped.verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum());
    EXPECT_GT(grouped.verticalScrollBar()->maximum(), 900);

    grouped.verticalScrollBar()->setValue(grouped.verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QTextCursor bottom = grouped.cursorForPosition(QPoint(5, grouped.viewport()->height() - 5));
    EXPECT_EQ(bottom.block().text().section(ls, -1), u"last line"_s);

    EXPECT_EQ(reading::listingShownIn(grouped), listing);
}

TEST_F(ListingBoxTest, ReadsBackAnEditWithCrLfAfterEveryLine)
{
    reading::showListingIn(grouped, u"a\r\nb\r\r\n\nc\u00A0d\r\n"_s);
    QTextCursor cursor(grouped.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(u"typed\nmore"_s);
    EXPECT_EQ(reading::listingShownIn(grouped), u"a\r\nb\r\n\r\n\r\nc\u00A0d\r\ntyped\r\nmore"_s);
}

// A listing of 70 lines (three blocks of the box) in the editions' scripts, some of whose verses
// hold a line separator, a paragraph separator or a frame mark of QTextDocument.
struct ScriptListing {
    std::vector<QString> lines;
    QString text; // each line followed by CR LF

    ScriptListing()
    {
        const QString verses[] = {
            u"Kejadian-1:%1--Pada awal segala sesuatu Allah menjadikan langit dan bumi."_s,
            u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA-1:%1--\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA"_s,
            u"\u0627\u0644\u062A\u0643\u0648\u064A\u0646-1:%1--\u0641\u0650\u064A \u0627\u0644\u0652\u0628\u064E\u062F\u0652\u0621\u0650"_s,
            u"\u521B\u4E16\u8BB0-1:%1--\u8D77\u521D\uFF0C\u795E\u521B\u9020\u5929\u5730\u3002"_s,
            u"\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F-1:%1--\u0906\u0926\u093F \u092E\u0947\u0902"_s,
            u"\u0F60\u0F56\u0FB1\u0F74\u0F44\u0F0B-1:%1--\u0F50\u0F7C\u0F42\u0F0B\u0F58\u0F62\u0F0B"_s,
        };
        for (int i = 0; i < 70; ++i)
            lines.push_back(verses[i % 6].arg(i + 1));
        // Inside verses: first line, in a block's middle, at a block's end and start, last line.
        lines[0].insert(14, u'\u2028');
        lines[5].insert(lines[5].size() - 3, u'\u2028');
        lines[31].insert(lines[31].size() - 2, u'\u2029');
        lines[32].insert(lines[32].size() - 4, u'\u2028');
        lines[44].insert(lines[44].size() - 3, u"\uFDD0\uFDD1"_s);
        lines[69].append(u'\u2029');
        for (const QString& line : lines)
            text += line + u"\r\n"_s;
    }

    // Where line i starts in the box: each line end is one break there, each stand-in one unit.
    int start(int i) const
    {
        int at = 0;
        for (int j = 0; j < i; ++j)
            at += int(lines[size_t(j)].size()) + 1;
        return at;
    }
    int end(int i) const { return start(i) + int(lines[size_t(i)].size()); }
};

// One listing line in the box is one line on screen, and a hand edit gives the verse's
// separators back as themselves.
TEST_F(ListingBoxTest, ASeparatorInsideAVerseStaysInItsLine)
{
    const ScriptListing listing;
    reading::showListingIn(grouped, listing.text);
    QApplication::processEvents();
    EXPECT_EQ(grouped.document()->lineCount(), 71); // 70 lines and the empty one after the last end
    EXPECT_EQ(grouped.document()->blockCount(), 3);

    for (const int line : {0, 5, 31, 32, 44, 69}) {
        QTextCursor cursor(grouped.document());
        cursor.setPosition(listing.start(line));
        cursor.movePosition(QTextCursor::EndOfLine); // as laid out on screen
        EXPECT_EQ(cursor.position(), listing.end(line)) << "line " << line;
    }

    EXPECT_EQ(reading::listingShownIn(grouped), listing.text);

    // Typed right after a stand-in, the very characters the box shows for separators are the
    // user's own, and the separators stay what they are.
    const qsizetype separator = listing.lines[5].indexOf(u'\u2028');
    QTextCursor typing(grouped.document());
    typing.setPosition(listing.start(5) + int(separator) + 1);
    grouped.setTextCursor(typing);
    for (const QChar typed : u"\u2424\u00B6\uFFFDx"_s)
        QTest::sendKeyEvent(QTest::Click, &grouped, Qt::Key_unknown, QString(typed), Qt::NoModifier);
    QString edited = listing.text;
    edited.insert(listing.text.indexOf(listing.lines[5]) + separator + 1, u"\u2424\u00B6\uFFFDx"_s);
    EXPECT_EQ(reading::listingShownIn(grouped), edited);
}

TEST_F(ListingBoxTest, TripleClickSelectsTheListingLineUnderThePointer)
{
    const ScriptListing listing;
    reading::showListingIn(grouped, listing.text);
    QApplication::processEvents();

    // In a block's middle, at its ends, on lines with a separator in the verse, and the last.
    for (const int line : {0, 1, 5, 30, 31, 32, 33, 44, 63, 64, 69}) {
        QTextCursor at(grouped.document());
        at.setPosition(listing.start(line) + 2);
        grouped.setTextCursor(at);
        grouped.ensureCursorVisible();
        QApplication::processEvents();
        const QPoint point = grouped.cursorRect().center();
        QTest::mouseDClick(grouped.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseClick(grouped.viewport(), Qt::LeftButton, {}, point);

        const QTextCursor selected = grouped.textCursor();
        EXPECT_EQ(selected.selectionStart(), listing.start(line)) << "line " << line;
        // The line with its line end, as a triple-click takes a block with its break.
        EXPECT_EQ(selected.selectionEnd(), listing.end(line) + 1) << "line " << line;
    }
}

TEST_F(ListingBoxTest, CtrlUpAndDownMoveByListingLine)
{
    const ScriptListing listing;
    reading::showListingIn(grouped, listing.text);
    QApplication::processEvents();
    const int end = listing.start(70); // the empty line after the last line end

    const struct {
        int fromLine, fromColumn;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int presses;
        int toPosition;
        int anchor; // -1: no selection
    } cases[] = {
        {0, 3, Qt::Key_Down, Qt::ControlModifier, 1, listing.start(1), -1},
        {0, 0, Qt::Key_Down, Qt::ControlModifier, 1, listing.start(1), -1},   // past the verse's separator
        {30, 0, Qt::Key_Down, Qt::ControlModifier, 2, listing.start(32), -1}, // across a block break
        {31, 5, Qt::Key_Down, Qt::ControlModifier, 1, listing.start(32), -1},
        {5, 1, Qt::Key_Down, Qt::ControlModifier, 3, listing.start(8), -1},
        {69, 4, Qt::Key_Down, Qt::ControlModifier, 2, end, -1},
        {31, 5, Qt::Key_Up, Qt::ControlModifier, 1, listing.start(31), -1}, // to the start of its own line
        {31, 0, Qt::Key_Up, Qt::ControlModifier, 1, listing.start(30), -1},
        {32, 0, Qt::Key_Up, Qt::ControlModifier, 1, listing.start(31), -1}, // back across a block break
        {6, 0, Qt::Key_Up, Qt::ControlModifier, 2, listing.start(4), -1},
        {0, 2, Qt::Key_Up, Qt::ControlModifier, 3, 0, -1},
        {2, 0, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, 1, listing.start(3), listing.start(2)},
        {33, 4, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, 2, listing.start(32), listing.start(33) + 4},
    };
    for (const auto& c : cases) {
        QTextCursor at(grouped.document());
        at.setPosition(listing.start(c.fromLine) + c.fromColumn);
        grouped.setTextCursor(at);
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(&grouped, c.key, c.modifiers);
        const QTextCursor now = grouped.textCursor();
        EXPECT_EQ(now.position(), c.toPosition) << "from line " << c.fromLine << ", column " << c.fromColumn;
        EXPECT_EQ(now.anchor(), c.anchor < 0 ? c.toPosition : c.anchor) << "from line " << c.fromLine;
    }
}

} // namespace

namespace {

// Listings that the box must give back exactly, lone line ends and stand-ins included, however
// many blocks they fill.
std::vector<std::pair<const char*, QString>> exactListings()
{
    const ScriptListing scripts;
    QString hardCuts; // what a wrap at 10 leaves: a CR and an LF apart, at block ends too
    for (int i = 0; i < 100; ++i)
        hardCuts += i % 7 == 3    ? u"\u201Ckata\u201D %1\r"_s.arg(i)
                    : i % 11 == 5 ? u"\n%1 \U0001F4D6"_s.arg(i)
                                  : u"%1\r\n"_s.arg(i);
    QString blockEnds;
    for (int i = 0; i < 96; ++i)
        blockEnds += (i % 32 == 31 ? u"%1\r"_s : u"%1\r\n"_s).arg(i);
    return {
        {"nothing", u""_s},
        {"one empty line", u"\r\n"_s},
        {"lone ends only", u"\r\n\r\r\n\n\n\r"_s},
        {"scripts and separators", scripts.text},
        {"scripts without a last line end", scripts.text.chopped(2)},
        {"hard cuts", hardCuts},
        {"lone CR at every block's end", blockEnds},
        {"no-break space and tab", u"a\u00A0b\tc\r\nd\r"_s},
    };
}

} // namespace

TEST_F(ListingBoxTest, GivesBackTheListingExactlyWithItsLoneLineEnds)
{
    for (const auto& [name, listing] : exactListings()) {
        const QList<reading::LoneLineEnd> lone = reading::showListingIn(grouped, listing);
        EXPECT_EQ(reading::listingShownIn(grouped, lone), listing) << name;
        // Without them every line end reads as CR LF, as for a listing edited by hand.
        QString allCrLf = listing;
        allCrLf.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u"\n"_s, u"\r\n"_s);
        EXPECT_EQ(reading::listingShownIn(grouped), allCrLf) << name;
    }
}

// The line counts the box is told up front are the ones its text has.
TEST_F(ListingBoxTest, TellsEveryBlockItsOwnLineCount)
{
    for (const int lines : {0, 1, 31, 32, 33, 64, 65, 100}) {
        QString listing;
        for (int i = 0; i < lines; ++i)
            listing += (i % 5 == 4 ? u"\u0909\u0924\u094D %1\r"_s : u"\u8D77\u521D %1\r\n"_s).arg(i);
        reading::showListingIn(grouped, listing);
        int total = 0;
        for (QTextBlock block = grouped.document()->firstBlock(); block.isValid(); block = block.next()) {
            EXPECT_EQ(block.lineCount(), block.text().count(ls) + 1) << lines << " lines, block " << block.blockNumber();
            total += block.lineCount();
        }
        EXPECT_EQ(total, lines + 1) << lines; // and the empty line after the last line end
    }
}

namespace {

// Everything of a box that a fill sets and a user or the program could see: the text block by
// block with each block's line count and formats, every run of text with its format, the undo
// state, the cursor and the scroll range.
std::string boxState(const QPlainTextEdit& box)
{
    const auto formatText = [](const QTextFormat& format) {
        std::string out;
        const QMap<int, QVariant> properties = format.properties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            out += std::to_string(it.key()) + '=' + it.value().toString().toStdString() + ';';
        return out;
    };
    const QTextDocument& document = *box.document();
    std::string out;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        out += "block " + std::to_string(block.lineCount()) + " lines, " + formatText(block.blockFormat()) + " / "
               + formatText(block.charFormat()) + '\n';
        for (auto it = block.begin(); !it.atEnd(); ++it)
            out += "  [" + it.fragment().text().toStdString() + "] " + formatText(it.fragment().charFormat()) + '\n';
    }
    out += "modified " + std::to_string(document.isModified()) + ", undo " + std::to_string(document.isUndoAvailable())
           + ", redo " + std::to_string(document.isRedoAvailable()) + ", undo enabled "
           + std::to_string(document.isUndoRedoEnabled()) + ", cursor " + std::to_string(box.textCursor().anchor()) + '-'
           + std::to_string(box.textCursor().position()) + ", scroll to "
           + std::to_string(box.verticalScrollBar()->maximum()) + '\n';
    return out;
}

} // namespace

// Shown piece by piece as a search reads it, a listing leaves the box exactly as shown whole:
// wherever the pieces end, and whatever the box held before.
TEST_F(ListingBoxTest, APieceByPieceFillLeavesTheBoxAsAWholeFillDoes)
{
    reading::ListingBox piecewise;
    piecewise.setLineWrapMode(QPlainTextEdit::NoWrap);
    piecewise.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    piecewise.resize(600, 300);
    piecewise.show();
    reading::ListingFill fill;

    QString longListing;
    for (int i = 0; i < 1000; ++i)
        longListing += u"\u0915\u0932\u093E\u092E-1:%1--\u201Cbaris\u201D\r\n"_s.arg(i);
    std::vector<std::pair<const char*, QString>> listings = exactListings();
    listings.emplace_back("a thousand lines", longListing);

    for (const auto& [name, listing] : listings) {
        // Every way of cutting it into pieces at line ends: one piece, a piece a line, and
        // pieces of a few lines whose ends fall inside blocks and at their ends.
        std::vector<std::vector<qsizetype>> cuttings{{}};
        std::vector<qsizetype> everyLine, everyFewLines;
        for (qsizetype at = listing.indexOf(u'\n'); at >= 0; at = listing.indexOf(u'\n', at + 1)) {
            everyLine.push_back(at + 1);
            if (everyLine.size() % 5 == 0)
                everyFewLines.push_back(at + 1);
        }
        cuttings.push_back(everyLine);
        cuttings.push_back(everyFewLines);
        for (const std::vector<qsizetype>& ends : cuttings) {
            for (QPlainTextEdit* box : {static_cast<QPlainTextEdit*>(&grouped), static_cast<QPlainTextEdit*>(&piecewise)}) {
                // What the box held before: an earlier listing, scrolled, with a typed edit.
                reading::showListingIn(*box, u"earlier\r\nlisting\r\n"_s.repeated(50));
                box->verticalScrollBar()->setValue(20);
                QTextCursor typing(box->document());
                typing.setPosition(7);
                typing.insertText(u"typed"_s);
                // A format at the cursor, which a whole fill gives the whole text.
                QTextCharFormat marked;
                marked.setFontWeight(QFont::Bold);
                marked.setForeground(Qt::darkBlue);
                box->setCurrentCharFormat(marked);
            }
            const QList<reading::LoneLineEnd> wholeEnds = reading::showListingIn(grouped, listing);
            qsizetype from = 0;
            for (const qsizetype end : ends) {
                if (end > from)
                    fill.show(piecewise, listing.sliced(from, end - from));
                from = end;
            }
            if (from < listing.size())
                fill.show(piecewise, listing.sliced(from));
            const QList<reading::LoneLineEnd> pieceEnds = fill.finish(piecewise);
            QApplication::processEvents();

            EXPECT_EQ(pieceEnds, wholeEnds) << name << ", " << ends.size() << " cuts";
            EXPECT_EQ(boxState(piecewise), boxState(grouped)) << name << ", " << ends.size() << " cuts";
            EXPECT_EQ(reading::listingShownIn(piecewise, pieceEnds), listing) << name;
        }
    }
}

// A fill given up half-way gives back exactly the pieces it showed (stand-ins, separators and
// lone line ends as they came), and leaves a box whose text the next listing replaces as usual.
TEST_F(ListingBoxTest, AFillGivenUpGivesBackWhatItShowedAndLeavesTheBoxToTheNextListing)
{
    reading::ListingFill fill;
    for (const auto& [name, listing] : exactListings()) {
        const qsizetype half = listing.indexOf(u'\n', listing.size() / 2) + 1;
        qsizetype end = std::min(half + 10, listing.size());
        if (end > half && listing[end - 1] == u'\r' && end < listing.size() && listing[end] == u'\n')
            --end; // a piece never ends inside a CR LF
        if (half > 0)
            fill.show(grouped, listing.first(half));
        if (end > half)
            fill.show(grouped, listing.sliced(half, end - half));
        EXPECT_EQ(fill.abandon(grouped), listing.first(end)) << name;
        EXPECT_TRUE(grouped.document()->isUndoRedoEnabled()) << name;
        const QList<reading::LoneLineEnd> lone = reading::showListingIn(grouped, listing);
        EXPECT_EQ(reading::listingShownIn(grouped, lone), listing) << name;
    }

    // And the same fill serves the next search from the start.
    fill.show(grouped, u"a\r\n"_s);
    EXPECT_EQ(fill.finish(grouped), QList<reading::LoneLineEnd>{});
    EXPECT_EQ(reading::listingShownIn(grouped), u"a\r\n"_s);
}
