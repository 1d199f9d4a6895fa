#include "reading/ListingBox.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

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
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::listingDisplayText(c.listing, c.blockLines), c.shown) << c.listing.toStdString();
}

class ListingBoxTest : public ::testing::Test {
protected:
    ListingBoxTest()
    {
        for (QPlainTextEdit* box : {&grouped, &plain}) {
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

    QPlainTextEdit grouped;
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

} // namespace
