// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "support/RecordingMessageBoxes.h"
#include "support/RecordingPageOpener.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedSaveFilePrompt.h"
#include "shell/LanguageChooser.h"
#include "shell/ProgramShell.h"
#include "shell/WebPages.h"
#include "support/QtPrint.h"
#include "support/TempDir.h"
#include "reading/ReadingWindow.h"
#include "reading/ReadingWindowTable.h"
#include "store/EditionCatalogue.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>

#include <utility>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using Kind = support::RecordingMessageBoxes::Kind;

// Looks at every top-level widget of the application, not only the shell's reading windows, so a
// box or a stray window shown early would count too.
bool anyWindowVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

// Each test begins with the shell already started, so the greeting box is already recorded; tests
// that look at later boxes call boxes.clear() first.
class ShellTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Records, each time a box comes up, whether anything was visible, which main window the
        // shell had and whether Form3 existed, so the greeting test can tell how far start-up had
        // got.
        boxes.whileShown = [this](const support::RecordingMessageBoxes::Box&) {
            windowVisibleAtBox.push_back(anyWindowVisible());
            // The shell pointer is tested because a box raised while ProgramShell's constructor
            // runs would come before make_unique's result is stored in shell.
            const reading::ReadingWindow* main = shell ? shell->mainWindow() : nullptr;
            mainWindowAtBox << (main ? main->objectName() : QString());
            languageWindowAtBox.push_back(shell && shell->window(u"Form3"));
        };
        // The shell gets the recording boxes and printer, a factory handing each caller a fresh
        // scripted save prompt, the caption "pustakora" that plain boxes carry, the recording page
        // opener, and a database path the test never creates.
        shell = std::make_unique<shell::ProgramShell>(shell::ShellServices{
            {boxes, printer, [](QWidget*) { return std::make_unique<support::ScriptedSaveFilePrompt>(); },
             QStringLiteral("pustakora")},
            pages,
            dir.file("none.db")});
        shell->start();
    }

    // Sets the index first, then clicks the button, since the button acts on whatever entry is
    // selected when it is clicked.
    void choose(int index)
    {
        shell->mainWindow()->languageChooser()->setCurrentIndex(index);
        shell->mainWindow()->chooserButton()->click();
    }

    // The main window, then the language windows it owns, in the order the shell made them.
    std::vector<reading::ReadingWindow*> windows() const
    {
        // The main window is element 0, so the window named Form n sits at index n - 2: Form3 at
        // 1, Form27 at 25. Only direct children are taken, so reading windows nested deeper are
        // left out.
        std::vector<reading::ReadingWindow*> all{shell->mainWindow()};
        for (reading::ReadingWindow* w :
             shell->mainWindow()->findChildren<reading::ReadingWindow*>(QString(), Qt::FindDirectChildrenOnly))
            all.push_back(w);
        return all;
    }

    QStringList visibleWindows() const
    {
        QStringList names;
        for (const reading::ReadingWindow* w : windows())
            if (w->isVisible())
                names << w->objectName();
        return names;
    }

    // Members are destroyed in reverse order, so shell, declared last, goes first, while the
    // boxes, pages, printer and folder it was given are still alive.
    TempDir dir;
    support::RecordingMessageBoxes boxes;
    std::vector<bool> windowVisibleAtBox;  // whether any window was visible as each box came up
    QStringList mainWindowAtBox;           // the shell's main window then, by name
    std::vector<bool> languageWindowAtBox; // whether the first language window existed then
    support::RecordingPageOpener pages;
    support::RecordingPrinter printer;
    std::unique_ptr<shell::ProgramShell> shell;
};

TEST_F(ShellTest, GreetsBeforeAnyWindowIsVisibleThenShowsOnlyTheMainWindow)
{
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].kind, Kind::Information);
    EXPECT_EQ(boxes.boxes()[0].text, "Telvoran LAB Kitab Suci Multi Bahasa V1.2.3.4.5.5.5, Enjoy :)");
    // Nothing at all was visible when the greeting came up, so the main window is shown after the
    // greeting.
    EXPECT_EQ(windowVisibleAtBox, std::vector<bool>{false});
    // The greeting comes as the main window is made: it exists, the language windows do not yet.
    EXPECT_EQ(mainWindowAtBox, QStringList{"Form1"});
    EXPECT_EQ(languageWindowAtBox, std::vector<bool>{false});

    EXPECT_EQ(visibleWindows(), QStringList{"Form1"});
    // 26 windows: the main window Form1 and 25 language windows Form3 to Form27; no Form2 is made.
    ASSERT_EQ(windows().size(), 26u);
    for (int i = 3; i <= 27; ++i) {
        const reading::ReadingWindow* w = windows()[static_cast<std::size_t>(i - 2)];
        EXPECT_EQ(w->objectName(), QStringLiteral("Form%1").arg(i)); // class-number order
        EXPECT_EQ(w->parentWidget(), shell->mainWindow());           // owned by the main window
    }
    EXPECT_TRUE(pages.opened().isEmpty());
}

TEST_F(ShellTest, ChooserStartsWithTheFixedListAndNothingSelected)
{
    QComboBox* list = shell->mainWindow()->languageChooser();
    EXPECT_TRUE(list->isEditable());
    // With no entry selected the editable combo box reports its edit text, "Pilih bahasa", rather
    // than an item's text.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->currentText(), "Pilih bahasa");
    ASSERT_EQ(list->count(), 26);
    // Entry i names edition i of the catalogue and shows its window, which the reading window
    // table made; the main window's own entry shows none.
    const auto& entries = shell::chooserEntries();
    // The chooser's entries and the catalogue run in step, one entry per edition at the same
    // index, which lets the loop compare them position by position.
    ASSERT_EQ(entries.size(), store::editionCatalogue.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const store::Edition& edition = store::editionCatalogue[i];
        EXPECT_EQ(list->itemText(static_cast<int>(i)), edition.chooserName);
        EXPECT_EQ(entries[i].text, edition.chooserName);
        if (i == 0) {
            // Entry 0 is the main window's own edition, so it names no instance to show and its
            // catalogue window is Form1 itself.
            EXPECT_TRUE(entries[i].instanceName.isEmpty());
            EXPECT_EQ(edition.window, shell->mainWindow()->objectName());
        } else {
            EXPECT_EQ(entries[i].instanceName, edition.window);
            ASSERT_NE(shell->window(edition.window), nullptr) << i;
            EXPECT_EQ(shell->window(edition.window)->row().editionTable, edition.table);
        }
    }
    EXPECT_EQ(list->itemText(1), u"Hindi"_s);
    EXPECT_EQ(list->itemText(6), u"China(Sederhana)"_s);
    EXPECT_EQ(list->itemText(25), u"Hungaria"_s);
}

TEST_F(ShellTest, PilihWithNothingSelectedAsksForALanguageInThePlainBox)
{
    boxes.clear();
    // Clicking with the index still at -1 from start-up gives the plain box with the shell's
    // caption, and opens no window.
    shell->mainWindow()->chooserButton()->click();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].kind, Kind::Plain);
    EXPECT_EQ(boxes.boxes()[0].caption, "pustakora");
    EXPECT_EQ(boxes.boxes()[0].text, "Silakan pilih bahasa.");
    EXPECT_EQ(visibleWindows(), QStringList{"Form1"});
}

TEST_F(ShellTest, EveryEntryConfirmsThenShowsItsWindow)
{
    struct Case {
        int index;
        const char* message;
        const char* window; // nullptr: none
    };
    // Entry i shows Form i + 2: 1 gives Form3, 11 gives Form13, 25 gives Form27; entry 0 is the
    // main window, so nothing new appears.
    const Case cases[] = {
        {0, "Anda menggunakan B.Indonesia", nullptr},        {1, "Anda menggunakan B.India", "Form3"},
        {6, "Anda menggunakan B.China(Sederhana)", "Form8"}, {11, "Anda menggunakan B.Indonesia(tm)", "Form13"},
        {13, "Anda menggunakan B.Russia", "Form15"},         {25, "Anda menggunakan B.Hungaria", "Form27"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        choose(c.index);
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.index;
        EXPECT_EQ(boxes.boxes()[0].kind, Kind::Information);
        EXPECT_EQ(boxes.boxes()[0].text, c.message);
        EXPECT_EQ(shell->mainWindow()->languageChooser()->currentIndex(), c.index); // selection stays
        if (c.window) {
            EXPECT_TRUE(shell->window(QString::fromLatin1(c.window))->isVisible()) << c.window;
            // Closing each shown window returns to Form1 alone, so the check below and the next
            // case start from the same state.
            shell->window(QString::fromLatin1(c.window))->close();
        }
        EXPECT_EQ(visibleWindows(), QStringList{"Form1"}) << c.index;
    }
    // Every entry has its own message: the language as the list names it, but India for Hindi.
    QStringList messages;
    // chooserEntries() is read directly, without clicking, so all 26 messages are checked and not
    // only the six chosen above.
    for (const auto& entry : shell::chooserEntries())
        messages << entry.message;
    const QStringList languages{
        u"Indonesia"_s,
        u"India"_s,
        u"China"_s,
        u"Perancis"_s,
        u"Italia"_s,
        u"Belanda"_s,
        u"China(Sederhana)"_s,
        u"Jerman"_s,
        u"Spanyol"_s,
        u"Portugis"_s,
        u"Vietnam"_s,
        u"Indonesia(tm)"_s,
        u"Indonesia(tb)"_s,
        u"Russia"_s,
        u"Arab"_s,
        u"Afrika"_s,
        u"Bengali"_s,
        u"Tibetan"_s,
        u"Cekoslowakia"_s,
        u"Persia"_s,
        u"Finland"_s,
        u"Gujarati"_s,
        u"Hausa"_s,
        u"Ibrani"_s,
        u"Haiti"_s,
        u"Hungaria"_s,
    };
    ASSERT_EQ(messages.size(), languages.size());
    for (qsizetype i = 0; i < languages.size(); ++i)
        EXPECT_EQ(messages[i], u"Anda menggunakan B."_s + languages[i]);
}

TEST_F(ShellTest, ChoosingAnOpenOrClosedWindowAgainShowsTheSameWindowWithItsState)
{
    // Choosing an entry again keeps one window object: the text typed into its Edit2 field
    // survives a repeat choice while open and a close followed by another choice.
    choose(1);
    reading::ReadingWindow* hindi = shell->window(u"Form3");
    auto* book = hindi->findChild<QLineEdit*>(QStringLiteral("Edit2"));
    book->setText(QStringLiteral("Markus"));
    choose(1);
    EXPECT_EQ(shell->window(u"Form3"), hindi);
    EXPECT_TRUE(hindi->isVisible());
    // The pointer is used after close(), so the test needs close() to hide the window and keep it
    // alive rather than destroy it.
    hindi->close();
    EXPECT_FALSE(hindi->isVisible());
    choose(1);
    EXPECT_TRUE(hindi->isVisible());
    EXPECT_EQ(book->text(), "Markus");
}

TEST_F(ShellTest, ClosingALanguageWindowNeverSaysFarewell)
{
    QSignalSpy ended(shell.get(), &shell::ProgramShell::ended);
    // Entry 4 shows Form6; closing it must not be taken for closing the program.
    choose(4);
    boxes.clear();
    shell->window(u"Form6")->close();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(pages.opened().isEmpty());
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(shell->mainWindow()->isVisible());
}

TEST_F(ShellTest, ClosingTheMainWindowSaysFarewellOpensTwoPagesAndEnds)
{
    QSignalSpy ended(shell.get(), &shell::ProgramShell::ended);
    // A language window (entry 2, Form4) is open when the main window closes, and the farewell
    // still gives one box, the channel and store pages in that order, and one ended signal.
    choose(2);
    boxes.clear();
    shell->mainWindow()->close();
    EXPECT_EQ(boxes.texts(), QStringList{"Terima kasih :)"});
    EXPECT_EQ(boxes.boxes()[0].kind, Kind::Information);
    EXPECT_EQ(pages.opened(), QStringList({shell::webPages::channel, shell::webPages::store}));
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(ShellTest, FarewellRunsOnceHoweverOftenTheCloseIsAsked)
{
    QSignalSpy ended(shell.get(), &shell::ProgramShell::ended);
    reading::ReadingWindow* main = shell->mainWindow();
    QObject lateFilter; // as the menu bar installs itself on its window once Alt is pressed
    boxes.clear();
    bool filterInstalled = false;
    // Replaces the fixture's hook for this test; std::exchange returns the old false only on the
    // first box, so the filter is installed and the second close is sent once, from inside the
    // farewell box.
    boxes.whileShown = [&](const support::RecordingMessageBoxes::Box&) {
        if (std::exchange(filterInstalled, true))
            return;
        main->installEventFilter(&lateFilter);
        main->close(); // a second request while the farewell is up
    };
    // Four close requests in all, counting the one made while the box is up, against one expected
    // farewell.
    main->close();
    // Requests after the farewell: the window manager again, the desktop session ending.
    main->close();
    QApplication::closeAllWindows();

    EXPECT_EQ(boxes.texts(), QStringList{"Terima kasih :)"});
    EXPECT_EQ(pages.opened(), QStringList({shell::webPages::channel, shell::webPages::store}));
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(ShellTest, MenuItemOpensThreePagesInOrderAndChangesNothing)
{
    QMenuBar* bar = shell->mainWindow()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    QAction* item = bar->actions().front();
    EXPECT_EQ(item->text(), "TelvoranLAB Software");
    EXPECT_EQ(item->menu(), nullptr);
    boxes.clear();
    // Triggering opens the repository, channel and project files pages in that order, with no box
    // and no change to which windows show.
    item->trigger();
    EXPECT_EQ(pages.opened(),
              QStringList({shell::webPages::repository, shell::webPages::channel, shell::webPages::projectFiles}));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(visibleWindows(), QStringList{"Form1"});
    // Each of the four page addresses must be an https address.
    for (const char* address :
         {shell::webPages::channel, shell::webPages::store, shell::webPages::repository, shell::webPages::projectFiles})
        EXPECT_TRUE(QString::fromLatin1(address).startsWith("https://")) << address;
}

} // namespace
