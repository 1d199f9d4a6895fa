// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The reading window on the offscreen platform, over a few windows that differ: the main window
// (TForm1), the Hindi window without heading (TForm3), the window without save and print
// (TForm13), the two without verse search (TForm15, TForm21) and a shifted window with book
// match "contains" and print margin 88 (TForm26).
#include "reading/ReadingWindow.h"

#include "support/RecordingMessageBoxes.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedSaveFilePrompt.h"
#include "support/QtPrint.h"
#include "support/CraftedFiles.h"
#include "support/EditionFile.h"
#include "support/TempDir.h"
#include "support/ReadingWindowRows.h"
#include "DesignedPlaces.h"
#include "TextFit.h"
#include "reading/ReadingWindowTable.h"
#include "store/EditionSchema.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringTokenizer>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using reading::ReadingWindow;
using support::RecordingMessageBoxes;

const QString longWord300 = QString(300, u'a');

// A scripture file with the editions of the windows under test; the rows' texts are chosen so
// that every window's wrap limits show in the listing.
class ScriptureFile : public EditionFile {
public:
    void addEdition(const QString& table, const QString& values)
    {
        exec(store::createEditionTableSql(table.toStdString())
             + (u";INSERT INTO %1 VALUES %2;"_s.arg(table, values)).toStdString());
    }

    void addAllEditions()
    {
        addEdition(u"bible"_s, u"('Kejadian', 1, 1, 'Pada awal segala sesuatu Allah menjadikan langit dan bumi.'),"
                               u"('Kejadian', 1, 2, '%1'), ('Keluaran', 1, 1, 'Inilah nama anak-anak')"_s.arg(longWord300));
        // 14 + 135 = 149 units: the hard cut at 150 falls between the line's CR and LF.
        addEdition(u"bible_hindi"_s,
                   u"('\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F', 1, 1, '%1'),"
                   u"('\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F', 1, 2, 'b c')"_s.arg(QString(135, u'a')));
        addEdition(u"bible_haiti"_s, u"('Liv Jen\u00E8z la', 1, 1, '%1'), ('Egzod', 1, 1, 'a')"_s.arg(longWord300));
        addEdition(u"bible_rusia"_s, u"('\u00AB\u0411\u044B\u0442\u0438\u0435\u00BB', 1, 1, 'aaa')"_s);
        addEdition(u"bible_persian"_s, u"('x', 1, 1, 'aaa')"_s);
        addEdition(u"bible_indonesia_tm"_s, u"('Kejadian', 1, 1, 'aaa')"_s);
    }
};

std::string fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll().toStdString();
}

class ReadingWindowTest : public ::testing::Test {
protected:
    ReadingWindowTest() { file.addAllEditions(); }

    reading::ReadingWindowServices services()
    {
        // Each window's own save dialog, kept by window so that a test can script it.
        return {boxes, printer,
                [this](QWidget* window) {
                    auto made = std::make_unique<support::ScriptedSaveFilePrompt>();
                    prompts[window] = made.get();
                    return made;
                },
                u"Pustakora"_s};
    }

    std::unique_ptr<ReadingWindow> make(const char* className, QWidget* owner = nullptr)
    {
        const reading::ReadingWindowRow* row = support::findReadingWindowRow(QString::fromLatin1(className));
        if (!row)
            throw std::logic_error(className);
        return std::make_unique<ReadingWindow>(*row, services(), file.path(), owner);
    }

    static QString text(const ReadingWindow& w, const char* control)
    {
        if (auto* label = w.findChild<QLabel*>(QString::fromLatin1(control)))
            return label->text();
        if (auto* edit = w.findChild<QLineEdit*>(QString::fromLatin1(control)))
            return edit->text();
        if (auto* button = w.findChild<QPushButton*>(QString::fromLatin1(control)))
            return button->text();
        throw std::logic_error(control);
    }
    static void setText(ReadingWindow& w, const char* edit, const QString& value)
    {
        w.findChild<QLineEdit*>(QString::fromLatin1(edit))->setText(value);
    }
    static QPushButton* button(const ReadingWindow& w, const char* name)
    {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QPlainTextEdit* listingBox(const ReadingWindow& w) { return w.findChild<QPlainTextEdit*>(u"Memo1"_s); }
    support::ScriptedSaveFilePrompt& prompt(ReadingWindow& w) { return *prompts.at(&w); }

    // The longest piece between CR LF pairs, in UTF-16 units; a lone CR or LF counts as a unit.
    static qsizetype longestLine(const QString& listing)
    {
        qsizetype longest = 0;
        for (const QStringView piece : QStringTokenizer(listing, u"\r\n"))
            longest = std::max(longest, piece.size());
        return longest;
    }

    // The box shows each CR LF as one line end, and so a lone CR or LF.
    static QString shownAs(QString listing) { return listing.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n'); }

    ScriptureFile file;
    RecordingMessageBoxes boxes;
    support::RecordingPrinter printer;
    std::map<QWidget*, support::ScriptedSaveFilePrompt*> prompts;
};

TEST_F(ReadingWindowTest, StartsWithTheDesignedTextsAndItsRowsIdentity)
{
    for (const char* className : {"TForm1", "TForm3", "TForm13", "TForm15", "TForm21", "TForm26"}) {
        SCOPED_TRACE(className);
        const auto w = make(className);
        const reading::ReadingWindowRow& row = w->row();
        EXPECT_EQ(w->objectName(), row.instanceName);
        EXPECT_EQ(w->property("windowClass").toString(), row.className);
        EXPECT_EQ(w->windowTitle(), row.caption);
        EXPECT_EQ(text(*w, "Label7"), u"0"_s);
        EXPECT_EQ(text(*w, "Label10"), u"--"_s);
        EXPECT_EQ(w->listingText(), u"\r\n"_s);
        EXPECT_EQ(text(*w, "Edit1"), u"Isi ayat"_s);
        EXPECT_EQ(text(*w, "Edit2"), row.defaultBook);
        EXPECT_EQ(text(*w, "Edit3"), u"1"_s);
        EXPECT_EQ(text(*w, "Edit4"), u"1"_s);
        EXPECT_EQ(text(*w, "Edit5"), u"5"_s);
        EXPECT_EQ(text(*w, "Label11"), row.noticeText);
        EXPECT_EQ(text(*w, "Label5"), u"Hasil pencarian"_s);
        EXPECT_EQ(text(*w, "Label9"), u"s/d"_s);
        EXPECT_EQ(text(*w, "Button2"), u"Cari <<"_s);
        EXPECT_EQ(text(*w, "Button3"), u"Cari ayat"_s);
        EXPECT_EQ(text(*w, "Button4"), u"Simpan"_s);
        EXPECT_EQ(text(*w, "Button5"), u"Cetak"_s);
        // The chooser belongs to the main window alone.
        EXPECT_EQ(w->languageChooser() != nullptr, row.isMainWindow());
        EXPECT_EQ(w->chooserButton() != nullptr, row.isMainWindow());
        if (row.isMainWindow()) {
            EXPECT_EQ(w->languageChooser()->currentText(), u"Pilih bahasa"_s);
            EXPECT_EQ(w->chooserButton()->text(), u"Pilih"_s);
        }
        EXPECT_FALSE(w->connection().connected()); // nothing touches the file before an action
    }
}

TEST_F(ReadingWindowTest, PlacesControlsByLayoutWithThePerWindowExceptions)
{
    for (const auto& c : designedPlaces) {
        SCOPED_TRACE(c.window);
        const auto w = make(c.window);
        EXPECT_EQ(w->size(), c.client);
        for (const DesignedPlace& p : c.places) {
            SCOPED_TRACE(p.control);
            const QWidget* control = w->findChild<QWidget*>(QString::fromLatin1(p.control));
            ASSERT_NE(control, nullptr);
            const QRect g = control->geometry();
            EXPECT_EQ(g.topLeft(), QPoint(p.left, p.top));
            if (p.width >= 0) {
                EXPECT_EQ(g.size(), QSize(p.width, p.height));
            } else {
                EXPECT_GT(g.width(), 0);
                EXPECT_GE(g.height(), p.height);
            }
        }
        // Whatever fonts stand in for the design's, no text is cut.
        expectTextsFit(*w);
        // No language window carries the chooser.
        EXPECT_EQ(w->findChild<QComboBox*>() != nullptr, w->row().isMainWindow());
    }
}

TEST_F(ReadingWindowTest, FontsListingBoxAndFrame)
{
    const auto main = make("TForm1");
    const auto shifted = make("TForm26");
    const auto fixed = make("TForm4");

    EXPECT_EQ(main->font().family(), u"Tahoma"_s);
    EXPECT_EQ(main->font().pixelSize(), 11);
    EXPECT_EQ(shifted->font().family(), u"Segoe UI"_s);
    EXPECT_EQ(shifted->findChild<QLineEdit*>(u"Edit2"_s)->font().pixelSize(), 12);

    for (const ReadingWindow* w : {main.get(), shifted.get()}) {
        const QPlainTextEdit* m = listingBox(*w);
        EXPECT_EQ(m->font().family(), u"Nirmala UI"_s);
        EXPECT_EQ(m->font().pixelSize(), 16);
        EXPECT_TRUE(m->font().bold());
        EXPECT_EQ(m->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(m->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(m->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_TRUE(m->tabChangesFocus());
        EXPECT_FALSE(m->isReadOnly());
        for (const QPushButton* b : w->findChildren<QPushButton*>()) {
            EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        }
    }
    // A label's width follows its text.
    QLabel* count = main->findChild<QLabel*>(u"Label7"_s);
    const int narrow = count->width();
    main->findChild<QLineEdit*>(u"Edit1"_s)->setText(u"aaa"_s);
    button(*main, "Button3")->click();
    EXPECT_EQ(count->text(), u"1"_s);
    main->findChild<QLineEdit*>(u"Edit1"_s)->setText(u""_s);
    button(*main, "Button3")->click();
    EXPECT_EQ(count->text(), u"3"_s);
    EXPECT_EQ(count->width(), narrow); // one digit as before
    QLabel* status = main->findChild<QLabel*>(u"Label10"_s);
    EXPECT_GT(status->width(), 2 * narrow);
    EXPECT_EQ(status->height(), count->height()); // longer, not taller

    // Frames: the main window is an ordinary window, language windows are tool windows;
    // a fixed tool window cannot be resized.
    EXPECT_EQ(main->windowType(), Qt::Window);
    EXPECT_TRUE(main->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(main->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_NE(main->minimumSize(), main->maximumSize());
    EXPECT_EQ(shifted->windowType(), Qt::Tool);
    EXPECT_TRUE(shifted->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(fixed->windowType(), Qt::Tool);
    EXPECT_EQ(fixed->minimumSize(), QSize(1666, 818));
    EXPECT_EQ(fixed->maximumSize(), QSize(1666, 818));
}

TEST_F(ReadingWindowTest, LookupAndSearchWrapAtTheWindowsOwnLimits)
{
    const struct {
        const char* window;
        QString firstLine; // the heading, or the first result line where the window writes none
        int lookupLimit;
        int searchLimit;
    } cases[] = {
        {"TForm1", u"Kejadian pasal : 1 ayat : 1-5"_s, 80, 80},
        {"TForm3", u"\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F-1:1--aaa"_s, 150, 100},
        {"TForm26", u"Jen\u00E8z  pasal : 1 ayat : 1-5"_s, 88, 88},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const auto w = make(c.window);
        button(*w, "Button2")->click();
        ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text.toStdString();
        EXPECT_TRUE(w->listingText().startsWith(c.firstLine)) << w->listingText().left(40).toStdString();
        EXPECT_EQ(longestLine(w->listingText()), c.lookupLimit);
        EXPECT_EQ(text(*w, "Label7"), w->row().className == u"TForm26" ? u"1"_s : u"2"_s);

        setText(*w, "Edit1", u"aa"_s);
        button(*w, "Button3")->click();
        ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text.toStdString();
        EXPECT_EQ(longestLine(w->listingText()), c.searchLimit);
        EXPECT_EQ(text(*w, "Label10"), u"Hasil pencarian:aa"_s);
        // The widget shows what the window holds, one line end for each CR LF.
        EXPECT_EQ(listingBox(*w)->toPlainText(), shownAs(w->listingText()));
        EXPECT_FALSE(w->listingEditedByHand());
    }
}

TEST_F(ReadingWindowTest, UnboundButtonsIgnorePresses)
{
    for (const char* className : {"TForm15", "TForm21"}) {
        SCOPED_TRACE(className);
        const auto w = make(className);
        setText(*w, "Edit1", u"a"_s);
        EXPECT_TRUE(button(*w, "Button3")->isEnabled());
        button(*w, "Button3")->click();
        EXPECT_EQ(w->listingText(), u"\r\n"_s);
        EXPECT_EQ(text(*w, "Label7"), u"0"_s);
        EXPECT_EQ(text(*w, "Label10"), u"--"_s);
        EXPECT_FALSE(w->connection().connected());
    }

    const auto w = make("TForm13");
    prompt(*w).willAccept(QString::fromStdString(file.path() + ".txt"));
    for (const char* name : {"Button4", "Button5"}) {
        EXPECT_FALSE(button(*w, name)->isEnabled()) << name;
        button(*w, name)->click();
        QTest::keyClick(button(*w, name), Qt::Key_Space);
    }
    EXPECT_TRUE(prompt(*w).requests().empty());
    EXPECT_TRUE(printer.calls().empty());
    EXPECT_EQ(w->listingText(), u"\r\n"_s);
    EXPECT_TRUE(boxes.boxes().empty());
    // Its lookup still works.
    button(*w, "Button2")->click();
    EXPECT_EQ(w->listingText(), u"Kejadian pasal : 1 ayat : 1-5\r\nKejadian-1:1--aaa\r\n"_s);
}

TEST_F(ReadingWindowTest, SaveWritesTheExactListingWithTheLoneCarriageReturnOfAHardCut)
{
    const auto w = make("TForm3");
    button(*w, "Button2")->click();
    const QString l1 = u"\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F-1:1--"_s + QString(135, u'a');
    const QString l2 = u"\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F-1:2--b c"_s;
    ASSERT_EQ(l1.size(), 149);
    // The cut after 150 units falls between the CR and the LF of the first line's end.
    EXPECT_EQ(w->listingText(), l1 + u"\r\r\n\n"_s + l2 + u"\r\n"_s);

    TempDir out;
    const QString path = QString::fromStdString(out.file("saved.txt"));
    prompt(*w).willAccept(path);
    button(*w, "Button4")->click();
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text.toStdString();

    const QString expected = l1 + u"\r\r\n\n"_s + l2 + u"\r\nTelvoranLAB Alkitab B.India\r\n"_s;
    EXPECT_EQ(fileBytes(path), "\xEF\xBB\xBF" + expected.toStdString());
    EXPECT_EQ(w->listingText(), expected); // the label stays in the listing
    ASSERT_EQ(prompt(*w).requests().size(), 1u);
    EXPECT_EQ(prompt(*w).requests()[0].title, u"TelvoranLAB SaveFile"_s);
    EXPECT_EQ(prompt(*w).requests()[0].fileName, u"\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F pasal 1 ayat 1-5"_s);

    // A cancelled save changes nothing.
    prompt(*w).willCancel();
    button(*w, "Button4")->click();
    EXPECT_EQ(w->listingText(), expected);
}

TEST_F(ReadingWindowTest, AListingEditedByHandIsSavedAsTheUserLeftItWithCrLfLineEnds)
{
    const auto w = make("TForm3");
    button(*w, "Button2")->click();
    const QString l1 = u"\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F-1:1--"_s + QString(135, u'a');
    const QString l2 = u"\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F-1:2--b c"_s;

    QTest::keyClicks(listingBox(*w), u"Z"_s); // typed at the start, where the cursor stands
    EXPECT_TRUE(w->listingEditedByHand());

    TempDir out;
    const QString path = QString::fromStdString(out.file("edited.txt"));
    prompt(*w).willAccept(path);
    button(*w, "Button4")->click();
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text.toStdString();
    // Every line end the box shows is written as CR LF, the lone CR and LF of the cut included.
    const QString expected = u"Z"_s + l1 + u"\r\n\r\n\r\n"_s + l2 + u"\r\nTelvoranLAB Alkitab B.India\r\n"_s;
    EXPECT_EQ(fileBytes(path), "\xEF\xBB\xBF" + expected.toStdString());
    EXPECT_FALSE(w->listingEditedByHand());

    // The next lookup discards the edit.
    QTest::keyClicks(listingBox(*w), u"Y"_s);
    button(*w, "Button2")->click();
    EXPECT_EQ(w->listingText(), l1 + u"\r\r\n\n"_s + l2 + u"\r\n"_s);
}

TEST_F(ReadingWindowTest, PrintDrawsTheListingAndLabelAtTheWindowsMargin)
{
    const auto w = make("TForm26");
    button(*w, "Button5")->click();
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text.toStdString();
    // One empty line before any action, then the label, 50 px apart on the recording printer.
    const std::vector<std::string> expected{"open",
                                            "beginJob \"\"",
                                            "brush clear",
                                            "textOut 88 88 ",
                                            "textOut 88 138 TelvoranLAB Alkitab B.Haiti",
                                            "brush black",
                                            "frame 88 88 4712 6512",
                                            "endJob"};
    EXPECT_EQ(printer.calls(), expected);
    EXPECT_EQ(w->listingText(), u"\r\nTelvoranLAB Alkitab B.Haiti\r\n"_s);
    EXPECT_EQ(listingBox(*w)->toPlainText(), u"\nTelvoranLAB Alkitab B.Haiti\n"_s);
}

TEST_F(ReadingWindowTest, AMissingTableIsShownInTheErrorBoxAndTheWindowStaysUsable)
{
    TempDir emptyFolder;
    const std::string missing = emptyFolder.file("holybible.db");
    ReadingWindow w(*support::findReadingWindowRow(u"TForm1"), services(), missing);

    button(w, "Button2")->click();

    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].kind, RecordingMessageBoxes::Kind::Error);
    EXPECT_EQ(boxes.boxes()[0].caption, u"Pustakora"_s);
    EXPECT_EQ(boxes.boxes()[0].text, u"[FireDAC][Phys][SQLite] ERROR: no such table: bible."_s);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the busy pointer is gone
    // What the lookup wrote before it failed stays; the labels keep their texts.
    EXPECT_EQ(w.listingText(), u"Kejadian pasal : 1 ayat : 1-5\r\n"_s);
    EXPECT_EQ(listingBox(w)->toPlainText(), u"Kejadian pasal : 1 ayat : 1-5\n"_s);
    EXPECT_EQ(text(w, "Label7"), u"0"_s);
    EXPECT_EQ(text(w, "Label10"), u"--"_s);

    button(w, "Button5")->click();
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(printer.pagesPrinted(), 1);
    EXPECT_EQ(w.listingText(), u"Kejadian pasal : 1 ayat : 1-5\r\nTelvoranLAB Alkitab B.Indonesia\r\n"_s);
}

// A file made to attack its reader fails the action like any store error, in the same box.
TEST_F(ReadingWindowTest, ACraftedFileIsShownInTheErrorBoxAndTheWindowStaysUsable)
{
    const struct {
        const char* name;
        void (*make)(const std::string&);
        QString shown;
    } cases[] = {
        {"a table that is a view calling a function", crafted::viewCallingAFunction,
         u"[FireDAC][Phys][SQLite] ERROR: unsafe use of json_quote()"_s},
        {"a corrupt page", crafted::corruptPage, u"[FireDAC][Phys][SQLite] ERROR: database disk image is malformed."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir.file("holybible.db"));
        RecordingMessageBoxes caseBoxes;
        ReadingWindow w(*support::findReadingWindowRow(u"TForm1"),
                        {caseBoxes, printer, [](QWidget*) { return std::make_unique<support::ScriptedSaveFilePrompt>(); },
                         u"Pustakora"_s},
                        dir.file("holybible.db"));
        button(w, "Button2")->click();
        button(w, "Button3")->click();
        ASSERT_EQ(caseBoxes.boxes().size(), 2u);
        for (const auto& box : caseBoxes.boxes()) {
            EXPECT_EQ(box.kind, RecordingMessageBoxes::Kind::Error);
            EXPECT_EQ(box.caption, u"Pustakora"_s);
            EXPECT_EQ(box.text, c.shown);
        }
        EXPECT_EQ(text(w, "Label10"), u"--"_s);
    }
}

TEST_F(ReadingWindowTest, AClosedLanguageWindowIsOnlyHiddenAndKeepsEverything)
{
    const auto main = make("TForm1");
    auto russian = make("TForm15", main.get());
    const auto persian = make("TForm21", main.get());

    for (ReadingWindow* w : {russian.get(), persian.get()}) {
        EXPECT_EQ(w->parentWidget(), main.get());
        EXPECT_TRUE(w->isWindow());
        EXPECT_EQ(w->windowType(), Qt::Tool);
        EXPECT_FALSE(w->testAttribute(Qt::WA_DeleteOnClose));
    }

    QPointer<ReadingWindow> alive(russian.get());
    russian->show();
    setText(*russian, "Edit3", u"1"_s);
    setText(*russian, "Edit5", u"9"_s);
    button(*russian, "Button2")->click();
    const QString listing = russian->listingText();
    ASSERT_TRUE(listing.contains(u"aaa"_s)) << listing.toStdString();

    EXPECT_TRUE(russian->close());
    QApplication::processEvents();
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(russian->isHidden());

    russian->show();
    EXPECT_TRUE(russian->isVisible());
    EXPECT_EQ(russian->listingText(), listing);
    EXPECT_EQ(listingBox(*russian)->toPlainText(), QString(listing).replace(u"\r\n"_s, u"\n"_s));
    EXPECT_EQ(text(*russian, "Edit5"), u"9"_s);
    EXPECT_EQ(text(*russian, "Label7"), u"1"_s);
    EXPECT_EQ(text(*russian, "Label10"), u"\u00AB\u0411\u044B\u0442\u0438\u0435\u00BB 1:1-9"_s);
    russian->hide();
}

TEST_F(ReadingWindowTest, AnActionWrapsItsListingAfterTheLastSpaceWithinTheLimitAndShowsIt)
{
    // One verse line a few units longer than the window's search limit, with a space within
    // reach: the line is cut after that space, the rest goes on the next line.
    const struct {
        const char* window;
        QString table;
        QString book;
        QString before; // up to and with the space, limit - 5 units with the book's prefix
        QString after;
    } cases[] = {
        {"TForm1", u"bible"_s, u"Kejadian"_s, QString(60, u'a') + u' ', QString(10, u'b')},
        {"TForm3", u"bible_hindi"_s, u"\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F"_s,
         QString(80, QChar(0x0915)) + u' ', QString(10, QChar(0x0916))},
    };
    ScriptureFile wrapped;
    for (const auto& c : cases)
        wrapped.addEdition(c.table, u"('%1', 1, 1, '%2')"_s.arg(c.book, c.before + c.after));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        ReadingWindow w(*support::findReadingWindowRow(QString::fromLatin1(c.window)), services(), wrapped.path());
        const QString prefix = c.book + u"-1:1--"_s;
        ASSERT_EQ(prefix.size() + c.before.size(), w.row().searchWrapLimit - 5);
        ASSERT_GT(prefix.size() + c.before.size() + c.after.size(), w.row().searchWrapLimit);
        QTest::keyClicks(listingBox(w), u"Z"_s); // an edit by hand, which the action's listing replaces
        ASSERT_TRUE(w.listingEditedByHand());

        setText(w, "Edit1", c.after.left(3));
        button(w, "Button3")->click();

        ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text.toStdString();
        const QString expected = prefix + c.before + u"\r\n"_s + c.after + u"\r\n"_s;
        EXPECT_EQ(w.listingText(), expected);
        EXPECT_EQ(listingBox(w)->toPlainText(), shownAs(expected));
        EXPECT_FALSE(w.listingEditedByHand());
    }
}

TEST_F(ReadingWindowTest, AMenuBarGoesAboveTheClientAreaWhichKeepsItsSize)
{
    const auto w = make("TForm1");
    auto* bar = new QMenuBar;
    bar->addAction(u"TelvoranLAB Software"_s);
    w->setMenuBar(bar);
    const int barHeight = bar->sizeHint().height();
    ASSERT_GT(barHeight, 0);

    EXPECT_EQ(w->size(), QSize(1666, 798 + barHeight));
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 1666, barHeight));
    const QWidget* bookInput = w->findChild<QWidget*>(u"Edit2"_s);
    EXPECT_EQ(bookInput->mapTo(w.get(), QPoint(0, 0)), QPoint(40, 37 + barHeight));
    // Resizing moves no control; only the bar follows the width.
    w->show();
    w->resize(900, 500);
    QApplication::processEvents();
    EXPECT_EQ(bookInput->mapTo(w.get(), QPoint(0, 0)), QPoint(40, 37 + barHeight));
    EXPECT_EQ(listingBox(*w)->size(), QSize(1601, 534));
    EXPECT_EQ(bar->width(), 900);
    w->hide();
}

// The main window as the shell makes it, its controls built after the greeting: once built, it
// is the window made in one go, control by control, in its frame and its tab order.
TEST_F(ReadingWindowTest, AWindowWhoseContentsComeLaterEndsAsTheWindowMadeWhole)
{
    const auto whole = make("TForm1");
    ReadingWindow later(*support::findReadingWindowRow(u"TForm1"_s), services(), file.path(), nullptr,
                        ReadingWindow::ContentsLater{});
    EXPECT_EQ(later.objectName(), u"Form1"_s);
    EXPECT_EQ(later.windowTitle(), whole->windowTitle());
    EXPECT_TRUE(later.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(later.control(reading::Control::SearchInput), nullptr);

    later.buildContents();
    // Every control by name and place, in the order of the tree.
    const auto describe = [](const ReadingWindow& w) {
        QStringList controls;
        for (const QWidget* child : w.findChildren<QWidget*>())
            controls << u"%1 %2,%3 %4x%5 %6"_s.arg(child->objectName())
                            .arg(child->x())
                            .arg(child->y())
                            .arg(child->width())
                            .arg(child->height())
                            .arg(child->isEnabled() && !child->isHidden());
        return controls;
    };
    // The focus chain from the window round to itself.
    const auto tabOrder = [](const ReadingWindow& w) {
        QStringList names;
        for (QWidget* next = w.nextInFocusChain(); next && next != &w; next = next->nextInFocusChain())
            names << next->objectName();
        return names;
    };
    ASSERT_FALSE(describe(*whole).isEmpty());
    EXPECT_EQ(describe(later), describe(*whole));
    EXPECT_EQ(tabOrder(later), tabOrder(*whole));
    EXPECT_EQ(later.windowFlags(), whole->windowFlags());
    EXPECT_EQ(later.size(), whole->size());
    EXPECT_EQ(later.font(), whole->font());
    EXPECT_NE(later.languageChooser(), nullptr);
    EXPECT_NE(later.chooserButton(), nullptr);

    // Its buttons are connected: a lookup lists the passage.
    setText(later, "Edit2", u"Kejadian"_s);
    setText(later, "Edit3", u"1"_s);
    setText(later, "Edit4", u"1"_s);
    setText(later, "Edit5", u"1"_s);
    button(later, "Button2")->click();
    EXPECT_TRUE(later.listingText().contains(u"Pada awal segala sesuatu Allah"_s)) << later.listingText().toStdString();
}

TEST_F(ReadingWindowTest, TabRunsThroughTheDesignedOrderAndEnterStartsNothing)
{
    const auto w = make("TForm1");
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    w->findChild<QLineEdit*>(u"Edit1"_s)->setFocus();
    QStringList order;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The chooser's text field stands for the chooser.
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        order << (focus ? focus->objectName() : u"(none)"_s);
    }
    EXPECT_EQ(order, QStringList({u"Button2"_s, u"Memo1"_s, u"Edit2"_s, u"Edit3"_s, u"Button3"_s, u"Button4"_s, u"Edit4"_s,
                                  u"Edit5"_s, u"Button5"_s, u"ComboBox1"_s, u"Button7"_s, u"Edit1"_s}));
    EXPECT_EQ(listingBox(*w)->toPlainText(), u"\n"_s); // Tab in the listing inserted nothing

    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"}) {
        QLineEdit* edit = w->findChild<QLineEdit*>(QString::fromLatin1(name));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter);
    }
    EXPECT_EQ(w->listingText(), u"\r\n"_s);
    EXPECT_EQ(text(*w, "Label7"), u"0"_s);
    EXPECT_FALSE(w->connection().connected());
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(printer.calls().empty());

    // Enter on the focused button presses it, like Space.
    button(*w, "Button2")->setFocus();
    QTest::keyClick(button(*w, "Button2"), Qt::Key_Return);
    EXPECT_TRUE(w->listingText().startsWith(u"Kejadian pasal : 1 ayat : 1-5\r\n"_s));
    w->hide();
}

} // namespace

namespace {

// Height of one laid-out line of text, with whatever fallback fonts its script needs.
qreal laidOutLineHeight(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.height();
}

TEST_F(ReadingWindowTest, EveryScriptReadsLeftToRightAndKeepsItsTopsInFieldsAndLabels)
{
    // The listing box shows lines in blocks: a block must not take the direction of its first
    // line's script, or a Hebrew book name turns every line of the block around.
    const auto hebrew = make("TForm25");
    EXPECT_EQ(listingBox(*hebrew)->document()->defaultTextOption().textDirection(), Qt::LeftToRight);

    // Tibetan's fonts stand much taller than the window font: its book text must still fit.
    file.addEdition(u"bible_tibetan"_s, u"('x', 1, 1, 'a')"_s);
    file.addEdition(u"bible_ibrani"_s, u"('x', 1, 1, 'a')"_s);
    for (const char* className : {"TForm1", "TForm19", "TForm25"}) {
        const auto w = make(className);
        const QLineEdit* book = w->findChild<QLineEdit*>(u"Edit2"_s);
        EXPECT_GE(book->height(), laidOutLineHeight(book->font(), book->text()) + 4) << className;
        button(*w, "Button2")->click(); // the status label then shows the book text too
        EXPECT_TRUE(text(*w, "Label10").startsWith(book->text())) << className;
        // A label of Latin text has the designed height; one of a taller script grows by the
        // difference.
        const QLabel* status = w->findChild<QLabel*>(u"Label10"_s);
        const QLabel* latin = w->findChild<QLabel*>(u"Label2"_s);
        EXPECT_GE(status->height() - latin->height(),
                  laidOutLineHeight(status->font(), status->text()) - laidOutLineHeight(latin->font(), latin->text()) - 0.5)
            << className;
    }
}

QString accessibleText(QObject* object, QAccessible::Text which)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(which) : u"<none>"_s;
}

TEST_F(ReadingWindowTest, ScreenReadersHearInputsByCaptionAndLabelsByValue)
{
    const struct {
        const char* input;
        const char16_t* caption;
    } inputs[] = {{"Edit2", u"Kitab"}, {"Edit3", u"Pasal"}, {"Edit4", u"Ayat"}, {"Edit5", u"s/d"}, {"Edit1", u"Isi ayat"}};
    for (const char* className : {"TForm1", "TForm3", "TForm13", "TForm15", "TForm21", "TForm26"}) {
        SCOPED_TRACE(className);
        const auto w = make(className);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w.get())->role(), QAccessible::Window);
        for (const auto& [input, caption] : inputs) {
            QLineEdit* edit = w->findChild<QLineEdit*>(QString::fromLatin1(input));
            EXPECT_EQ(accessibleText(edit, QAccessible::Name), QString::fromUtf16(caption)) << input;
            EXPECT_EQ(accessibleText(edit, QAccessible::Value), edit->text()) << input;
        }
        EXPECT_EQ(accessibleText(listingBox(*w), QAccessible::Name), u"Daftar ayat"_s);
        QLabel* count = w->findChild<QLabel*>(u"Label7"_s);
        QLabel* status = w->findChild<QLabel*>(u"Label10"_s);
        EXPECT_EQ(accessibleText(count, QAccessible::Description), u"Jumlah ayat yang ditemukan"_s);
        EXPECT_EQ(accessibleText(status, QAccessible::Description), u"Keterangan pencarian terakhir"_s);
        EXPECT_EQ(accessibleText(button(*w, "Button2"), QAccessible::Name), u"Cari <<"_s);
        if (w->languageChooser()) {
            EXPECT_EQ(accessibleText(w->languageChooser(), QAccessible::Name), u"Pilih bahasa"_s);
        }
        // The labels' names are their values, before and after an action, failed or not.
        EXPECT_EQ(accessibleText(count, QAccessible::Name), u"0"_s);
        EXPECT_EQ(accessibleText(status, QAccessible::Name), u"--"_s);
        setText(*w, "Edit1", u"a"_s);
        button(*w, "Button3")->click();
        EXPECT_EQ(accessibleText(count, QAccessible::Name), count->text());
        EXPECT_EQ(accessibleText(status, QAccessible::Name), status->text());
    }
}

} // namespace

namespace {

// A search fails after the box has shown part of its listing: the box holds what a failure
// leaves, the rows read so far unwrapped, not the wrapped part shown.
TEST_F(ReadingWindowTest, ASearchThatFailsAfterPartOfItsListingIsShownShowsTheRowsReadUnwrapped)
{
    // Row 150 cannot be produced (abs() of the smallest integer overflows): rowsets of 50 rows,
    // so the first two stay and the box had shown the first before the failure.
    ScriptureFile failing;
    QString values;
    for (int verse = 1; verse <= 200; ++verse)
        values += u"%1('\u0915\u0932\u093E\u092E', 1, %2, '%3')"_s.arg(verse > 1 ? u","_s : u""_s)
                      .arg(verse)
                      .arg(u"\u201Ckata\u201D "_s.repeated(30) + QString::number(verse));
    failing.addEdition(u"verses"_s, values);
    failing.exec("CREATE VIEW bible AS SELECT Book, Chapter, Versecount, "
                 "CASE WHEN Versecount = 150 THEN abs(-9223372036854775807 - 1) ELSE verse END AS verse FROM verses");
    ReadingWindow w(*support::findReadingWindowRow(u"TForm1"), services(), failing.path());
    setText(w, "Edit1", u""_s);

    button(w, "Button3")->click();

    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].kind, RecordingMessageBoxes::Kind::Error);
    QString expected;
    for (int verse = 1; verse <= 100; ++verse)
        expected += u"\u0915\u0932\u093E\u092E-1:%1--"_s.arg(verse) + u"\u201Ckata\u201D "_s.repeated(30)
                    + QString::number(verse) + u"\r\n"_s;
    EXPECT_EQ(w.listingText(), expected);
    EXPECT_EQ(listingBox(w)->toPlainText(), shownAs(expected));
    EXPECT_EQ(text(w, "Label7"), u"100"_s);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The box is as usable as after any listing: the next action lists and reads back exactly.
    setText(w, "Edit2", u"\u0915\u0932\u093E\u092E"_s);
    setText(w, "Edit3", u"1"_s);
    setText(w, "Edit4", u"1"_s);
    setText(w, "Edit5", u"5"_s);
    button(w, "Button2")->click();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(text(w, "Label7"), u"5"_s);
    EXPECT_TRUE(listingBox(w)->document()->isUndoRedoEnabled());
    const QString listed = w.listingText();
    EXPECT_LE(longestLine(listed), 80);
    EXPECT_GT(listed.count(u"\r\n"_s), 6); // the heading and five verses, wrapped
    EXPECT_EQ(shownAs(listed), listingBox(w)->toPlainText());
}

} // namespace
