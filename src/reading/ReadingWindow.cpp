// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "reading/ReadingWindow.h"

#include "listing/LineWrap.h"
#include "listing/PrintAction.h"
#include "listing/SaveAction.h"
#include "platform/Memory.h"
#include "platform/SaveFilePrompt.h"
#include "reading/ErrorReport.h"
#include "reading/ListingBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace reading {

namespace {

// The pointer shows that the store is working, and comes back however the work ends.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QFont windowFont(const WindowFont& font)
{
    QFont f(font.face.toString());
    f.setPixelSize(font.pixelHeight);
    return f;
}

QFont listingFont()
{
    QFont f(QStringLiteral("Nirmala UI"));
    f.setPixelSize(16);
    f.setBold(true);
    return f;
}

std::size_t indexOf(Control control)
{
    return static_cast<std::size_t>(control);
}

// What a screen reader says for the controls whose text alone would not tell what they are.
constexpr char16_t listingName[] = u"Daftar ayat";
constexpr char16_t countDescription[] = u"Jumlah ayat yang ditemukan";
constexpr char16_t statusDescription[] = u"Keterangan pencarian terakhir";

// Each input and the caption above it.
constexpr std::pair<Control, Control> inputCaptions[] = {
    {Control::BookInput, Control::BookCaption},
    {Control::ChapterInput, Control::ChapterCaption},
    {Control::FirstVerseInput, Control::FirstVerseCaption},
    {Control::LastVerseInput, Control::LastVerseCaption},
    {Control::SearchInput, Control::SearchCaption},
};

// The height of the text's first line laid out in the font, on the device's screen (the
// primary screen without one); 0 for no text.
int laidOutLineHeight(const QString& text, const QFont& font, const QPaintDevice* device = nullptr)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return static_cast<int>(std::ceil(line.height()));
}

// How much taller a line of this text stands than a line of the font itself: the fallback
// fonts of some scripts (Tibetan, say) need more room than the window font gives.
int extraTextHeight(const QFont& font, const QString& text)
{
    return std::max(0, laidOutLineHeight(text, font) - QFontMetrics(font).height());
}

// A reading window is a window to assistive technology, not a plain panel.
QAccessibleInterface* readingWindowAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(ReadingWindow::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

ReadingWindow::ReadingWindow(const ReadingWindowRow& row, ReadingWindowServices services, std::string databasePath,
                             QWidget* owner)
    : ReadingWindow(row, std::move(services), std::move(databasePath), owner, ContentsLater{})
{
    buildContents();
}

ReadingWindow::ReadingWindow(const ReadingWindowRow& row, ReadingWindowServices services, std::string databasePath,
                             QWidget* owner, ContentsLater)
    : QWidget(row.isMainWindow() ? nullptr : owner),
      row_(row),
      services_(std::move(services)),
      connection_(std::move(databasePath), row.normalLocking ? store::LockingMode::Normal : store::LockingMode::Exclusive),
      query_(connection_)
{
    Q_ASSERT(services_.makeSaveDialog);
    static const bool accessibleInstalled = (QAccessible::installFactory(readingWindowAccessible), true);
    Q_UNUSED(accessibleInstalled);
    // A whole edition's listing is some megabytes, made and freed on every search.
    static const bool largeBlocksReturned = (platform::returnLargeBlocksWhenFreed(), true);
    Q_UNUSED(largeBlocksReturned);
    setObjectName(row_.instanceName.toString());
    setProperty("windowClass", row_.className.toString());
    setWindowTitle(row_.caption.toString());
    setFont(windowFont(row_.font));
    // Closing a language window hides it with everything in it; only the main window's close
    // ends the program.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, row_.isMainWindow());
}

void ReadingWindow::buildContents()
{
    Q_ASSERT(!client_);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setGeometry(0, 0, row_.clientWidth, row_.clientHeight);

    saveDialog_ = services_.makeSaveDialog(this);
    buildControls();
    nameForAssistiveTechnology();
    applyTabOrder();
    connectActions();
    applyFrame();
}

ReadingWindow::~ReadingWindow() = default;

void ReadingWindow::buildControls()
{
    for (const ControlSpec& spec : controlTable()) {
        const bool chooser = spec.control == Control::LanguageList || spec.control == Control::ChooserButton;
        if (chooser && !row_.languageChooser)
            continue;
        QWidget* widget = makeControl(spec, positionOf(spec));
        widget->setObjectName(spec.name.toString());
        controls_[indexOf(spec.control)] = widget;
    }

    searchInput_ = static_cast<QLineEdit*>(control(Control::SearchInput));
    bookInput_ = static_cast<QLineEdit*>(control(Control::BookInput));
    chapterInput_ = static_cast<QLineEdit*>(control(Control::ChapterInput));
    firstVerseInput_ = static_cast<QLineEdit*>(control(Control::FirstVerseInput));
    lastVerseInput_ = static_cast<QLineEdit*>(control(Control::LastVerseInput));
    countLabel_ = static_cast<QLabel*>(control(Control::CountLabel));
    statusLabel_ = static_cast<QLabel*>(control(Control::StatusLabel));
    listingBox_ = static_cast<ListingBox*>(control(Control::Listing));
    languageList_ = static_cast<QComboBox*>(control(Control::LanguageList));
    chooserButton_ = static_cast<QPushButton*>(control(Control::ChooserButton));

    setListingText(controlSpec(Control::Listing).text.toString());
    showListing();
    // Any change to the widget's text that the program did not make is the user's edit.
    connect(listingBox_->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!settingWidget_ && (removed != 0 || added != 0))
            editedByHand_ = true;
    });
}

Position ReadingWindow::positionOf(const ControlSpec& spec) const
{
    for (const PlacedControl& placed : row_.placedApart) {
        if (placed.control == spec.control)
            return placed.position;
    }
    if (spec.control == Control::Notice)
        return row_.notice;
    Position p{spec.left, spec.top};
    if (row_.layout == Layout::Shifted) {
        p.left -= 8;
        p.top += 32;
    }
    return p;
}

QWidget* ReadingWindow::makeControl(const ControlSpec& spec, Position at)
{
    switch (spec.kind) {
    case ControlKind::Label:
        return makeLabel(spec, at);
    case ControlKind::Edit:
        return makeEdit(spec, at);
    case ControlKind::Button:
        return makeButton(spec, at);
    case ControlKind::Listing:
        return makeListing();
    case ControlKind::ChooserList:
        return makeChooserList(spec, at);
    }
    Q_UNREACHABLE();
}

QLabel* ReadingWindow::makeLabel(const ControlSpec& spec, Position at)
{
    const QString text = spec.control == Control::Notice ? row_.noticeText.toString() : spec.text.toString();
    auto* label = new QLabel(text, client_);
    label->setTextFormat(Qt::PlainText); // texts typed by the user land in the status label
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(at.left, at.top);
    fitLabel(label);
    return label;
}

QLineEdit* ReadingWindow::makeEdit(const ControlSpec& spec, Position at)
{
    const QString text = spec.control == Control::BookInput ? row_.defaultBook.toString() : spec.text.toString();
    auto* edit = new QLineEdit(text, client_);
    edit->setMaxLength(std::numeric_limits<int>::max()); // an edit field of the design has no limit
    // Scripts whose fallback font stands taller than the window font (Tibetan, say) would lose
    // their tops in a field of the designed height.
    edit->setGeometry(at.left, at.top, spec.width, row_.font.editHeight + extraTextHeight(edit->font(), text));
    edit->setCursorPosition(0);
    return edit;
}

QPushButton* ReadingWindow::makeButton(const ControlSpec& spec, Position at)
{
    auto* button = new QPushButton(spec.text.toString(), client_);
    // No default button: Enter in an input field starts nothing. Enter on the focused button
    // presses it, as Space does (the window is no dialog, so an auto-default button answers
    // Enter only while it has the focus).
    button->setAutoDefault(true);
    button->setDefault(false);
    button->setGeometry(at.left, at.top, spec.width, spec.height);
    return button;
}

ListingBox* ReadingWindow::makeListing()
{
    auto* box = new ListingBox(client_);
    box->setFont(listingFont());
    // The box breaks no line itself: its lines are exactly the listing's lines.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setWordWrapMode(QTextOption::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    // Every line reads left to right, whatever script it starts with; the listing box shows
    // lines in blocks, which must not take their direction from their first line.
    QTextOption option = box->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    box->document()->setDefaultTextOption(option);
    // The row places the listing: it differs in size from window to window.
    box->setGeometry(row_.listingPlace.left, row_.listingPlace.top, row_.listingPlace.width, row_.listingPlace.height);
    return box;
}

QComboBox* ReadingWindow::makeChooserList(const ControlSpec& spec, Position at)
{
    auto* combo = new QComboBox(client_);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setEditText(spec.text.toString());
    combo->setGeometry(at.left, at.top, spec.width, row_.font.editHeight);
    return combo;
}

void ReadingWindow::fitLabel(QLabel* label) const
{
    // Label widths follow the text; the height is the one the design's font gives a label,
    // unless the fonts that draw the text stand taller (a fallback for the design's font, a
    // script such as Tibetan): a label is never shorter than its line, or descenders are cut.
    const int textHeight = laidOutLineHeight(label->text(), label->font(), label);
    label->resize(label->sizeHint().width(), std::max(row_.font.labelHeight, textHeight));
}

void ReadingWindow::nameForAssistiveTechnology()
{
    // An input is announced by its caption, then its content; the buddy also tells assistive
    // technology which label names it. No caption has a mnemonic, so nothing visible changes.
    for (const auto& [input, caption] : inputCaptions) {
        auto* label = static_cast<QLabel*>(control(caption));
        label->setBuddy(control(input));
        control(input)->setAccessibleName(label->text());
    }
    listingBox_->setAccessibleName(QString::fromUtf16(listingName));
    // The count and status labels keep their text as their name: the value is what is read.
    // The name is given at the end of each action that set the label (announceLabels), so a
    // screen reader hears the final value once, not each step on the way.
    for (QLabel* label : {countLabel_, statusLabel_})
        label->setAccessibleName(label->text());
    countLabel_->setAccessibleDescription(QString::fromUtf16(countDescription));
    statusLabel_->setAccessibleDescription(QString::fromUtf16(statusDescription));
    if (languageList_)
        languageList_->setAccessibleName(controlSpec(Control::LanguageList).text.toString());
}

void ReadingWindow::applyTabOrder()
{
    std::vector<const ControlSpec*> stops;
    for (const ControlSpec& spec : controlTable()) {
        if (spec.tab > 0 && control(spec.control))
            stops.push_back(&spec);
    }
    std::sort(stops.begin(), stops.end(), [](const ControlSpec* a, const ControlSpec* b) { return a->tab < b->tab; });
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(control(stops[i - 1]->control), control(stops[i]->control));
}

void ReadingWindow::connectActions()
{
    const auto bind = [this](Control button, void (ReadingWindow::*action)()) {
        connect(static_cast<QPushButton*>(control(button)), &QPushButton::clicked, this,
                [this, action] { runAction([this, action] { (this->*action)(); }); });
    };
    bind(Control::LookUpButton, &ReadingWindow::lookUpPassage);
    // A search button without an action stays enabled and ignores presses.
    if (row_.verseSearchBound)
        bind(Control::SearchButton, &ReadingWindow::searchVerses);
    if (row_.saveAndPrintBound) {
        bind(Control::SaveButton, &ReadingWindow::save);
        bind(Control::PrintButton, &ReadingWindow::print);
    } else {
        control(Control::SaveButton)->setEnabled(false);
        control(Control::PrintButton)->setEnabled(false);
    }
}

void ReadingWindow::applyFrame()
{
    // The main window is an ordinary window with the task-bar entry; the language windows are
    // tool windows, which stay in front of their owner and have no entry of their own.
    Qt::WindowFlags flags = row_.isMainWindow() ? Qt::Window : Qt::Tool;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (row_.borderIcons & BorderIcon::SystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (row_.borderIcons & BorderIcon::Minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (row_.borderIcons & BorderIcon::Maximize)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    applySize();
}

void ReadingWindow::applySize()
{
    const int menuHeight = menuBar_ ? menuBar_->sizeHint().height() : 0;
    const QSize size(row_.clientWidth, row_.clientHeight + menuHeight);
    if (row_.borderStyle == BorderStyle::ToolWindow)
        setFixedSize(size);
    else
        resize(size);
}

void ReadingWindow::setMenuBar(QMenuBar* menuBar)
{
    menuBar_ = menuBar;
    menuBar_->setParent(this);
    const int height = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, width(), height);
    client_->move(0, height);
    applySize();
    menuBar_->show();
}

void ReadingWindow::resizeEvent(QResizeEvent* event)
{
    // Nothing is anchored: only the menu bar follows the window's width.
    if (menuBar_)
        menuBar_->setGeometry(0, 0, width(), menuBar_->sizeHint().height());
    QWidget::resizeEvent(event);
}

void ReadingWindow::closeEvent(QCloseEvent* event)
{
    // Nobody can refuse the close: a language window hides, the main window's owner ends the
    // program.
    QWidget::closeEvent(event);
    emit closeRequested();
}

QWidget* ReadingWindow::control(Control which) const
{
    return which == Control::None ? nullptr : controls_[indexOf(which)];
}

store::PassageRequest ReadingWindow::passageRequest() const
{
    return store::PassageRequest{
        .searchText = searchInput_->text(),
        .book = bookInput_->text(),
        .chapter = chapterInput_->text(),
        .firstVerse = firstVerseInput_->text(),
        .lastVerse = lastVerseInput_->text(),
    };
}

listing::LookupSettings ReadingWindow::lookupSettings() const
{
    return listing::LookupSettings{
        .editionTable = row_.editionTable.toString(),
        .bookMatch = row_.bookMatch,
        .lookupHeadingAndStatus = row_.lookupHeadingAndStatus,
        .lookupWrapLimit = row_.lookupWrapLimit,
        .searchWrapLimit = row_.searchWrapLimit,
    };
}

void ReadingWindow::runAction(const std::function<void()>& action)
{
    adoptHandEdits();
    runReportingErrors(
        [&] {
            try {
                action();
            } catch (...) {
                // What the action wrote before it failed stays, and is shown before the error.
                showListing();
                announceLabels();
                releaseMemoryAfterPainting();
                throw;
            }
            showListing();
            announceLabels();
            releaseMemoryAfterPainting();
        },
        services_.messageBoxes, services_.applicationTitle);
}

namespace {

const QEvent::Type releaseMemoryEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

void ReadingWindow::releaseMemoryAfterPainting()
{
    // Qt posts its requests to paint at low priority; this comes after them, so the listing is on
    // the screen before the heap is trimmed. The release gives back memory only: nothing the user
    // sees depends on when it runs.
    QCoreApplication::removePostedEvents(this, releaseMemoryEvent);
    QCoreApplication::postEvent(this, new QEvent(releaseMemoryEvent), Qt::LowEventPriority - 1);
}

void ReadingWindow::customEvent(QEvent* event)
{
    if (event->type() == releaseMemoryEvent)
        platform::releaseFreedMemory();
    QWidget::customEvent(event);
}

void ReadingWindow::lookUpPassage()
{
    const store::PassageRequest request = passageRequest();
    const BusyCursor busy;
    listing::passageLookup(query_, request, lookupSettings(), *this);
}

void ReadingWindow::searchVerses()
{
    const store::PassageRequest request = passageRequest();
    const BusyCursor busy;
    listing::verseSearch(query_, request, lookupSettings(), *this);
}

void ReadingWindow::save()
{
    const listing::SaveSettings settings{
        .outputLabel = row_.outputLabel.toString(),
        .encoding = row_.saveEncoding.value_or(SaveEncoding::SystemDefault),
        .dialogTitle = row_.saveDialogTitle.toString(),
    };
    changeListing(
        [&](listing::ListingText& listing) { listing::saveListing(listing, passageRequest(), settings, *saveDialog_); });
}

void ReadingWindow::print()
{
    const listing::PrintSettings settings{
        .outputLabel = row_.outputLabel.toString(),
        .margin = row_.printMargin,
    };
    changeListing([&](listing::ListingText& listing) { listing::printListing(listing, settings, services_.printer); });
}

void ReadingWindow::changeListing(const std::function<void(listing::ListingText&)>& action)
{
    // The widget holds the listing; the action gets a copy made from it, which is shown only if
    // the action changed it (a cancelled save leaves the user's place in the box).
    listing_.setText(listingText());
    const qsizetype before = listing_.text().size();
    const auto keepIfChanged = [&] {
        if (listing_.text().size() != before)
            listingPending_ = true;
        else
            listing_.clear();
    };
    try {
        action(listing_);
    } catch (...) {
        keepIfChanged();
        throw;
    }
    keepIfChanged();
}

void ReadingWindow::setListingText(QString text)
{
    listing_.setText(std::move(text));
    listingPending_ = true;
}

void ReadingWindow::setCountLabel(const QString& text)
{
    setLabel(countLabel_, text);
}

void ReadingWindow::setStatusLabel(const QString& text)
{
    setLabel(statusLabel_, text);
}

void ReadingWindow::setLabel(QLabel* label, const QString& text)
{
    label->setText(text);
    fitLabel(label);
    if (std::find(labelsToAnnounce_.begin(), labelsToAnnounce_.end(), label) == labelsToAnnounce_.end())
        labelsToAnnounce_.push_back(label);
}

void ReadingWindow::announceLabels()
{
    // Every label the action set is announced, even with the value it had: the user asked.
    for (QLabel* label : std::exchange(labelsToAnnounce_, {}))
        label->setAccessibleName(label->text());
}

QString ReadingWindow::listingText() const
{
    if (listingPending_)
        return listing_.text();
    return editedByHand_ ? widgetText() : listingShownIn(*listingBox_, loneLineEnds_);
}

void ReadingWindow::adoptHandEdits()
{
    if (!editedByHand_)
        return;
    // The widget shows the edit, which is the listing now: CR LF at every line end.
    loneLineEnds_.clear();
    editedByHand_ = false;
}

void ReadingWindow::showListing()
{
    // An action that wrote no listing (a cancelled save, say) leaves the box alone, so the
    // user's place in it stays.
    if (!listingPending_)
        return;
    QString text = listing_.text();
    listing_.clear();
    listingPending_ = false;
    settingWidget_ = true;
    loneLineEnds_ = showListingIn(*listingBox_, std::move(text));
    settingWidget_ = false;
    editedByHand_ = false;
}

void ReadingWindow::ListingBoxSink::show(const QString& piece)
{
    const QScopedValueRollback filling(window_.settingWidget_, true);
    fill_.show(*window_.listingBox_, piece);
}

void ReadingWindow::ListingBoxSink::finish()
{
    {
        const QScopedValueRollback filling(window_.settingWidget_, true);
        window_.loneLineEnds_ = fill_.finish(*window_.listingBox_);
    }
    window_.listing_.clear();
    window_.listingPending_ = false;
    window_.editedByHand_ = false;
}

QString ReadingWindow::ListingBoxSink::abandon()
{
    const QScopedValueRollback filling(window_.settingWidget_, true);
    return fill_.abandon(*window_.listingBox_);
}

QString ReadingWindow::widgetText() const
{
    return listingShownIn(*listingBox_);
}

} // namespace reading
