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
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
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
    {Control::Edit2, Control::Label2}, {Control::Edit3, Control::Label3}, {Control::Edit4, Control::Label8},
    {Control::Edit5, Control::Label9}, {Control::Edit1, Control::Label4},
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
    : QWidget(row.isMainWindow() ? nullptr : owner),
      row_(row),
      services_(std::move(services)),
      FDConnection1_(std::move(databasePath),
                     row.normalLocking ? store::LockingMode::Normal : store::LockingMode::Exclusive),
      FDQuery1_(FDConnection1_, QStringLiteral("FDQuery1"))
{
    Q_ASSERT(services_.makeSaveDialog);
    static const bool accessibleInstalled = (QAccessible::installFactory(readingWindowAccessible), true);
    Q_UNUSED(accessibleInstalled);
    setObjectName(row_.instanceName.toString());
    setProperty("windowClass", row_.className.toString());
    setWindowTitle(row_.caption.toString());
    setFont(windowFont(row_.font));
    // Closing a language window hides it with everything in it; only the main window's close
    // ends the program.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, row_.isMainWindow());

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setGeometry(0, 0, row_.clientWidth, row_.clientHeight);

    SaveDialog1_ = services_.makeSaveDialog(this);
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
        const bool chooser = spec.control == Control::ComboBox1 || spec.control == Control::Button7;
        if (chooser && !row_.languageChooser)
            continue;
        QWidget* widget = makeControl(spec, positionOf(spec));
        widget->setObjectName(spec.name.toString());
        controls_[indexOf(spec.control)] = widget;
    }

    edit1_ = static_cast<QLineEdit*>(control(Control::Edit1));
    edit2_ = static_cast<QLineEdit*>(control(Control::Edit2));
    edit3_ = static_cast<QLineEdit*>(control(Control::Edit3));
    edit4_ = static_cast<QLineEdit*>(control(Control::Edit4));
    edit5_ = static_cast<QLineEdit*>(control(Control::Edit5));
    label7_ = static_cast<QLabel*>(control(Control::Label7));
    label10_ = static_cast<QLabel*>(control(Control::Label10));
    memo1_ = static_cast<QPlainTextEdit*>(control(Control::Memo1));
    comboBox1_ = static_cast<QComboBox*>(control(Control::ComboBox1));
    button7_ = static_cast<QPushButton*>(control(Control::Button7));

    setListingText(controlSpec(Control::Memo1).text.toString());
    showListing();
    // Any change to the widget's text that the program did not make is the user's edit.
    connect(memo1_->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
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
    if (spec.control == Control::Label11)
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
    const QString text = spec.control == Control::Label11 ? row_.noticeText.toString() : spec.text.toString();
    auto* label = new QLabel(text, client_);
    label->setTextFormat(Qt::PlainText); // texts typed by the user land in the status label
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(at.left, at.top);
    fitLabel(label);
    return label;
}

QLineEdit* ReadingWindow::makeEdit(const ControlSpec& spec, Position at)
{
    const QString text = spec.control == Control::Edit2 ? row_.defaultBook.toString() : spec.text.toString();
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

QPlainTextEdit* ReadingWindow::makeListing()
{
    auto* memo = new ListingBox(client_);
    memo->setFont(listingFont());
    // The box breaks no line itself: its lines are exactly the listing's lines.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setWordWrapMode(QTextOption::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    // Every line reads left to right, whatever script it starts with; the listing box shows
    // lines in blocks, which must not take their direction from their first line.
    QTextOption option = memo->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    memo->document()->setDefaultTextOption(option);
    // The row places the listing: it differs in size from window to window.
    memo->setGeometry(row_.memo.left, row_.memo.top, row_.memo.width, row_.memo.height);
    return memo;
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
    memo1_->setAccessibleName(QString::fromUtf16(listingName));
    // The count and status labels keep their text as their name: the value is what is read.
    // The name is given at the end of each action that set the label (announceLabels), so a
    // screen reader hears the final value once, not each step on the way.
    for (QLabel* label : {label7_, label10_})
        label->setAccessibleName(label->text());
    label7_->setAccessibleDescription(QString::fromUtf16(countDescription));
    label10_->setAccessibleDescription(QString::fromUtf16(statusDescription));
    if (comboBox1_)
        comboBox1_->setAccessibleName(controlSpec(Control::ComboBox1).text.toString());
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
    bind(Control::Button2, &ReadingWindow::Button2Click);
    // A search button without an action stays enabled and ignores presses.
    if (row_.verseSearchBound)
        bind(Control::Button3, &ReadingWindow::Button3Click);
    if (row_.saveAndPrintBound) {
        bind(Control::Button4, &ReadingWindow::Button4Click);
        bind(Control::Button5, &ReadingWindow::Button5Click);
    } else {
        control(Control::Button4)->setEnabled(false);
        control(Control::Button5)->setEnabled(false);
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
        .cari_ayt = edit1_->text(),
        .cari_kitab = edit2_->text(),
        .cari_pasal = edit3_->text(),
        .cari_ayt2 = edit4_->text(),
        .cari_ayt3 = edit5_->text(),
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
                // The action's temporary copies of a whole listing are gone: give their memory
                // back to the system, not only to the heap.
                platform::releaseFreedMemory();
                throw;
            }
            showListing();
            announceLabels();
            platform::releaseFreedMemory();
        },
        services_.messageBoxes, services_.applicationTitle);
}

void ReadingWindow::Button2Click()
{
    const store::PassageRequest request = passageRequest();
    const BusyCursor busy;
    listing::passageLookup(FDQuery1_, request, lookupSettings(), *this);
}

void ReadingWindow::Button3Click()
{
    const store::PassageRequest request = passageRequest();
    const BusyCursor busy;
    listing::verseSearch(FDQuery1_, request, lookupSettings(), *this);
}

void ReadingWindow::Button4Click()
{
    const listing::SaveSettings settings{
        .outputLabel = row_.outputLabel.toString(),
        .encoding = row_.saveEncoding.value_or(SaveEncoding::SystemDefault),
        .dialogTitle = row_.saveDialogTitle.toString(),
    };
    changeListing(
        [&](listing::ListingText& listing) { listing::saveListing(listing, passageRequest(), settings, *SaveDialog1_); });
}

void ReadingWindow::Button5Click()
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

void ReadingWindow::AddLineBreaksToMemo(QPlainTextEdit* Memo, int CharLimit)
{
    Q_ASSERT(Memo == memo1_);
    adoptHandEdits();
    setListingText(listing::addLineBreaks(listingText(), CharLimit));
    showListing();
}

void ReadingWindow::setListingText(QString text)
{
    listing_.setText(std::move(text));
    listingPending_ = true;
}

void ReadingWindow::setCountLabel(const QString& text)
{
    setLabel(label7_, text);
}

void ReadingWindow::setStatusLabel(const QString& text)
{
    setLabel(label10_, text);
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
    return editedByHand_ ? widgetText() : listingShownIn(*memo1_, loneLineEnds_);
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
    loneLineEnds_ = showListingIn(*memo1_, std::move(text));
    settingWidget_ = false;
    editedByHand_ = false;
}

QString ReadingWindow::widgetText() const
{
    return listingShownIn(*memo1_);
}

} // namespace reading
