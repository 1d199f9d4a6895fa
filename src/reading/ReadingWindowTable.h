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

// The visible controls of a reading window. The names are the controls' object names.
enum class Control {
    None, // marks an unused entry of a row's placedApart
    Label2,
    Edit2,
    Label3,
    Edit3,
    Label8,
    Edit4,
    Label9,
    Edit5,
    Button2,
    Label4,
    Edit1,
    Button3,
    Label5,
    Label7,
    Label6,
    Button4,
    Button5,
    Label10,
    Label11,
    Memo1,
    ComboBox1,
    Button7,
};

inline constexpr std::size_t controlCount = static_cast<std::size_t>(Control::Button7) + 1;

enum class ControlKind { Label, Edit, Button, Listing, ChooserList };

// One control as the main window places it, in pixels at 96 dpi. Label widths and the heights
// of labels and edit fields follow the text and the window font; the values here are those of
// the design with "Tahoma" 11 px. A tab value of 0 means the control takes no focus by Tab.
struct ControlSpec {
    Control control;
    QStringView name;
    ControlKind kind;
    QStringView text; // empty where the window's row gives it (Edit2, Label11)
    int left;
    int top;
    int width;
    int height;
    int tab;
};

// Every visible control, in the main layout. Memo1 and Label11 are placed by the row instead.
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

struct ChooserItem {
    int index = -1;
    QStringView text;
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
    ChooserItem chooserItem;

    // Frame
    QStringView caption;
    BorderStyle borderStyle = BorderStyle::SizeToolWin;
    unsigned borderIcons = allBorderIcons;
    int clientWidth = 0;
    int clientHeight = 0;
    WindowFont font = segoeUi12;

    // Layout
    Layout layout = Layout::Main;
    Rect memo;       // Memo1, the listing
    Position notice; // Label11
    PlacedControl placedApart[4]{};
    bool languageChooser = false; // ComboBox1 and Button7: the main window only

    // Texts
    QStringView defaultBook; // initial text of Edit2
    QStringView noticeText;  // Label11

    // Store and queries
    bool normalLocking = false;
    QStringView editionTable;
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

// The 26 rows, main window first, then TForm3 to TForm27 in class-number order.
std::span<const ReadingWindowRow> readingWindowTable();

} // namespace reading
