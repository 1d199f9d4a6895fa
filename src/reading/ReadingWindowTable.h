// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "listing/ListingEncoding.h"
#include "store/Statements.h"

#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace reading {

// The visible controls of a reading window, in the order of the control table. Each one's
// object name (the name tests and tools find it by) is in its ControlSpec.
enum class Control {
    None,              // marks an unused entry of a row's placedApart
    BookCaption,       // "Label2"
    BookInput,         // "Edit2"
    ChapterCaption,    // "Label3"
    ChapterInput,      // "Edit3"
    FirstVerseCaption, // "Label8"
    FirstVerseInput,   // "Edit4"
    LastVerseCaption,  // "Label9"
    LastVerseInput,    // "Edit5"
    LookUpButton,      // "Button2"
    SearchCaption,     // "Label4"
    SearchInput,       // "Edit1"
    SearchButton,      // "Button3"
    CountCaption,      // "Label5", "Hasil pencarian"
    CountLabel,        // "Label7", the number of verses found
    CountUnit,         // "Label6", "ayat"
    SaveButton,        // "Button4"
    PrintButton,       // "Button5"
    StatusLabel,       // "Label10", what the last action looked for
    Notice,            // "Label11"
    Listing,           // "Memo1"
    LanguageList,      // "ComboBox1"
    ChooserButton,     // "Button7"
};

inline constexpr std::size_t controlCount = static_cast<std::size_t>(Control::ChooserButton) + 1;

enum class ControlKind { Label, Edit, Button, Listing, ChooserList };

// One control as the main window places it, in pixels at 96 dpi. Label widths and the heights
// of labels and edit fields follow the text and the window font; the values here are those of
// the design with "Tahoma" 11 px. A tab value of 0 means the control takes no focus by Tab.
struct ControlSpec {
    Control control;
    QStringView name;
    ControlKind kind;
    QStringView text; // empty where the window's row gives it (the book input, the notice)
    int left;
    int top;
    int width;
    int height;
    int tab;
};

// Every visible control, in the main layout. The listing and the notice are placed by the row
// instead.
std::span<const ControlSpec> controlTable();
const ControlSpec& controlSpec(Control control);

enum class BorderStyle {
    SizeToolWin, // resizable tool window
    ToolWindow,  // tool window of fixed size
    Sizeable,    // ordinary resizable window
};

namespace BorderIcon {
inline constexpr unsigned SystemMenu = 1u;
inline constexpr unsigned Minimize = 2u;
inline constexpr unsigned Maximize = 4u;
} // namespace BorderIcon
inline constexpr unsigned allBorderIcons = BorderIcon::SystemMenu | BorderIcon::Minimize | BorderIcon::Maximize;

// Font of a window's labels, edit fields and buttons, with the control heights it gives.
struct WindowFont {
    QStringView face;
    int pixelHeight;
    int labelHeight;
    int editHeight;
};
inline constexpr WindowFont tahoma11{u"Tahoma", 11, 13, 21};
inline constexpr WindowFont segoeUi12{u"Segoe UI", 12, 15, 23};

enum class Layout {
    Main,    // as the control table places them
    Shifted, // every label, edit field and button 8 px to the left and 32 px down
};

struct Position {
    int left = 0;
    int top = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A control that stands elsewhere than its layout puts it: absolute position in the window.
struct PlacedControl {
    Control control = Control::None;
    Position position;
};

// How a window's save writes the file: the listing's own choice of encodings.
using listing::SaveEncoding;

// Everything that differs between the 26 reading windows. Fields left out of a row take the
// defaults below: no language chooser, no controls placed apart, and no action where none is
// bound.
struct ReadingWindowRow {
    // Identity
    QStringView className;    // "TForm3"
    QStringView instanceName; // "Form3", the window's object name

    // Frame
    QStringView caption;
    BorderStyle borderStyle = BorderStyle::SizeToolWin;
    unsigned borderIcons = allBorderIcons;
    int clientWidth = 0;
    int clientHeight = 0;
    WindowFont font = segoeUi12;

    // Layout
    Layout layout = Layout::Main;
    Rect listingPlace; // the listing box
    Position notice;
    PlacedControl placedApart[4]{};
    bool languageChooser = false; // the language list and its button: the main window only

    // Texts
    QStringView defaultBook; // initial text of the book input
    QStringView noticeText;

    // Store and queries
    bool normalLocking = false;
    QStringView editionTable; // the table of the store's edition catalogue this window reads
    store::BookMatch bookMatch = store::BookMatch::Exact;
    bool lookupHeadingAndStatus = true;
    int lookupWrapLimit = 0;
    bool verseSearchBound = false;
    int searchWrapLimit = 0; // 0 where the verse search is not bound

    // Output
    bool saveAndPrintBound = false; // false: both buttons shown disabled
    QStringView outputLabel{};
    std::optional<SaveEncoding> saveEncoding{}; // none where the window has no save action
    int printMargin = 0;
    QStringView saveDialogTitle{};

    bool isMainWindow() const { return languageChooser; }
};

// The 26 rows, main window first, then TForm3 to TForm27 in class-number order: row i reads
// edition i of store::editionCatalogue and is the window that edition names, which is what the
// language chooser counts on. A 27th edition is one catalogue row plus its row here.
std::span<const ReadingWindowRow> readingWindowTable();

} // namespace reading
