// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "listing/ListingActions.h"
#include "listing/ListingText.h"
#include "store/Connection.h"
#include "store/Query.h"
#include "reading/ListingBox.h"
#include "reading/ReadingWindowTable.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace platform {
class MessageBoxes;
class Printer;
class SaveFilePrompt;
}

namespace reading {

class ListingBox;

// What a reading window uses of the world outside it. The objects outlive the window.
struct ReadingWindowServices {
    platform::MessageBoxes& messageBoxes;
    // The current printer, shared by every window.
    platform::Printer& printer;
    // Makes the window's own save dialog, kept for the window's lifetime; given
    // the window, as the dialog's owner.
    std::function<std::unique_ptr<platform::SaveFilePrompt>(QWidget* window)> makeSaveDialog;
    // Caption of the error box.
    QString applicationTitle;
};

// One reading window, built from its row of the reading window table: the main window (the row
// with the language chooser) or one of the language windows. Its object name is the row's
// instance name ("Form3"), its title the row's caption; its controls carry their design names
// ("Edit1", "Memo1", ...).
//
// A language window is a tool window owned by the main window: it stays in front of it, has no
// task-bar entry of its own, and closing it only hides it with everything in it kept.
class ReadingWindow final : public QWidget, private listing::ActionTarget {
    Q_OBJECT

public:
    // Reads the scripture file at databasePath; the program passes the one fixed at build time.
    ReadingWindow(const ReadingWindowRow& row, ReadingWindowServices services, std::string databasePath,
                  QWidget* owner = nullptr);
    // A window without its controls yet, which buildContents() adds: the shell greets the user
    // from the main window in between, and the greeting needs none of them.
    struct ContentsLater {};
    ReadingWindow(const ReadingWindowRow& row, ReadingWindowServices services, std::string databasePath, QWidget* owner,
                  ContentsLater);
    ~ReadingWindow() override;

    // The controls, their names and tab order, the actions and the frame. Once, before the window
    // is shown; the first constructor does it itself.
    void buildContents();

    const ReadingWindowRow& row() const { return row_; }

    // Puts a menu bar above the client area; the window grows by the bar's height, so the
    // client area keeps its designed size.
    void setMenuBar(QMenuBar* menuBar);

    // One of the window's controls; nullptr for the chooser controls of a language window.
    QWidget* control(Control which) const;
    // The language list and its button, on the main window only (nullptr elsewhere). The window fills no entries
    // and connects nothing to them: the language chooser is the shell's.
    QComboBox* languageChooser() const { return languageList_; }
    QPushButton* chooserButton() const { return chooserButton_; }

    // The listing as it stands: the exact text the last action left, or, once the user has
    // edited the listing by hand, the box's text with CR LF at every line end it shows.
    QString listingText() const;
    bool listingEditedByHand() const { return editedByHand_; }

    store::Connection& connection() { return connection_; }

    // Runs an action of this window: a busy pointer is not part of it, but every error that
    // escapes it is shown in the error box, after which the window goes on as usual. The
    // window's own buttons run through here; the shell's chooser action may too.
    void runAction(const std::function<void()>& action);

    // The actions. Each throws on failure; pressing the button runs it through runAction.
    void lookUpPassage();
    void searchVerses();
    void save();
    void print();

signals:
    // The window's close step has run: the user (or the system) asked to close it. Sent once
    // per request, from the window's own close step, after every event filter.
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    // listing::ActionTarget: the actions write here, the widget is refreshed once afterwards.
    void setListingText(QString text) override;
    void setCountLabel(const QString& text) override;
    void setStatusLabel(const QString& text) override;
    listing::ListingSink* listingSink() override { return &listingBoxSink_; }

    // The search's listing shown in the box as it is read.
    class ListingBoxSink final : public listing::ListingSink {
    public:
        explicit ListingBoxSink(ReadingWindow& window) : window_(window) {}
        void show(const QString& piece) override;
        void finish() override;
        QString abandon() override;

    private:
        ReadingWindow& window_;
        ListingFill fill_;
    };

    void buildControls();
    // The action's temporary copies of a whole listing are gone: their memory goes back to the
    // system once the listing is painted, not while the user waits for it.
    void releaseMemoryAfterPainting();
    // The control's place in the client area: set apart by the row, or as the layout puts it.
    Position positionOf(const ControlSpec& spec) const;
    // One maker per kind of control; each builds the control in the client area at its place.
    QWidget* makeControl(const ControlSpec& spec, Position at);
    QLabel* makeLabel(const ControlSpec& spec, Position at);
    QLineEdit* makeEdit(const ControlSpec& spec, Position at);
    QPushButton* makeButton(const ControlSpec& spec, Position at);
    ListingBox* makeListing();
    QComboBox* makeChooserList(const ControlSpec& spec, Position at);
    void applyFrame();
    void applySize(); // the client area at its designed size, below the menu bar if any
    void applyTabOrder();
    void nameForAssistiveTechnology();
    void connectActions();
    void fitLabel(QLabel* label) const;
    void setLabel(QLabel* label, const QString& text);
    void announceLabels();
    store::PassageRequest passageRequest() const;
    listing::LookupSettings lookupSettings() const;

    // Before an action: the user's edit, if any, becomes the listing text.
    void adoptHandEdits();
    // After an action: the widget shows the listing text the action left, in one call, and
    // becomes the only holder of it.
    void showListing();
    QString widgetText() const;
    // Runs a save or print on the listing as it stands; a listing it changed is shown after.
    void changeListing(const std::function<void(listing::ListingText&)>& action);

    const ReadingWindowRow& row_;
    ReadingWindowServices services_;
    store::Connection connection_;
    store::Query query_;
    std::unique_ptr<platform::SaveFilePrompt> saveDialog_;

    QWidget* client_ = nullptr; // the client area, below the menu bar if there is one
    QMenuBar* menuBar_ = nullptr;
    std::array<QWidget*, controlCount> controls_{};
    QLineEdit* searchInput_ = nullptr;
    QLineEdit* bookInput_ = nullptr;
    QLineEdit* chapterInput_ = nullptr;
    QLineEdit* firstVerseInput_ = nullptr;
    QLineEdit* lastVerseInput_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    ListingBox* listingBox_ = nullptr;
    QComboBox* languageList_ = nullptr;
    QPushButton* chooserButton_ = nullptr;

    // The listing an action has written and the widget does not show yet; empty otherwise,
    // since the widget's document holds the listing between actions.
    listing::ListingText listing_;
    bool listingPending_ = false;
    QList<LoneLineEnd> loneLineEnds_;       // what the widget's text needs to give back the listing exactly
    bool editedByHand_ = false;             // the widget holds the user's edit, not listing_
    bool settingWidget_ = false;            // the widget is being filled by the program
    std::vector<QLabel*> labelsToAnnounce_; // set by the running action, announced at its end
    ListingBoxSink listingBoxSink_{*this};
};

} // namespace reading
