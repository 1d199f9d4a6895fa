// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Checks of the reading window table where a slip of transcription would hurt: texts in other
// scripts, trailing spaces, names that others look up, and values that must agree with each other.
#include "reading/ReadingWindowTable.h"

#include "store/EditionCatalogue.h"

#include "support/QtPrint.h"
#include "support/ReadingWindowRows.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <stdexcept>
#include <string>

#include <utility>
#include <vector>

namespace {

using namespace reading;
using namespace Qt::StringLiterals;

// Looks up the row by class name and throws std::logic_error naming the class when none matches,
// so a mistyped window fails the test loudly instead of dereferencing a null pointer.
const ReadingWindowRow& row(const char* className)
{
    const ReadingWindowRow* r = support::findReadingWindowRow(QString::fromLatin1(className));
    if (!r)
        throw std::logic_error(std::string("no row ") + className);
    return *r;
}

// Copies the view's UTF-16 code units into a vector, so a mismatch prints unit by unit and a text
// that renders alike but is encoded differently still compares unequal.
std::vector<char16_t> units(QStringView text)
{
    return {text.utf16(), text.utf16() + text.size()};
}

TEST(ReadingWindowTable, NamesTheTwentySixWindowsInClassNumberOrder)
{
    const auto rows = readingWindowTable();
    // ASSERT rather than EXPECT, because the loop below derives each row's class number from its
    // position and a wrong count would make every later check meaningless.
    ASSERT_EQ(rows.size(), 26u);
    QSet<QString> instances;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Class number 2 is skipped: index 0 is TForm1 and index i ≥ 1 is TForm(i+2), so index 1
        // is TForm3 and the last index, 25, is TForm27.
        const int number = i == 0 ? 1 : static_cast<int>(i) + 2;
        EXPECT_EQ(rows[i].className, QStringLiteral("TForm%1").arg(number));
        EXPECT_EQ(rows[i].instanceName, QStringLiteral("Form%1").arg(number));
        instances.insert(rows[i].instanceName.toString());
    }
    // The set's size of 26 proves no two rows share an instance name, which lookups of a window by
    // name depend on.
    EXPECT_EQ(instances.size(), 26);
    EXPECT_EQ(support::findReadingWindowRow(u"TForm2"), nullptr); // the browse window is no reading window
}

TEST(ReadingWindowTable, RowIAndEditionIOfTheCatalogueNameEachOther)
{
    // Window i reads edition table i of the catalogue and is the window that edition names, so
    // each table has exactly one window and the chooser's entry i shows window i.
    const auto rows = readingWindowTable();
    // ASSERT because the loop indexes both sequences with the same i and would read past the
    // shorter one.
    ASSERT_EQ(rows.size(), store::editionCatalogue.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Used only as the failure message, so a mismatch says which window it belongs to.
        const std::string name = rows[i].className.toString().toStdString();
        EXPECT_EQ(rows[i].editionTable, store::editionCatalogue[i].table) << name;
        EXPECT_EQ(rows[i].instanceName, store::editionCatalogue[i].window) << name;
        // editionByTable must return the address of catalogue entry i itself, not merely an equal
        // entry, so a lookup by table lands on the entry this row pairs with.
        EXPECT_EQ(store::editionByTable(rows[i].editionTable), &store::editionCatalogue[i]) << name;
    }
    // Literal table names for two rows, so a shift of the table and the catalogue together, which
    // the pairwise checks above cannot see, still fails.
    EXPECT_EQ(row("TForm8").editionTable, u"bible_verses_ckjv_sds");
    EXPECT_EQ(row("TForm21").editionTable, u"bible_persian");
}

TEST(ReadingWindowTable, BookTextsInOtherScriptsHoldExactlyTheirCodePoints)
{
    const struct {
        const char* window;
        std::vector<char16_t> units;
    } cases[] = {
        {"TForm3", {0x0909, 0x0924, 0x094D, 0x092A, 0x0924, 0x094D, 0x0924, 0x093F}},
        {"TForm4", {0x521B, 0x4E16, 0x8BB0}},
        {"TForm8", {0x521B, 0x4E16, 0x8BB0}},
        {"TForm12", {u'S', 0x00E1, u'n', u'g', u' ', u'T', u'h', 0x1EBF, u' ', u'K', 0x00FD}},
        {"TForm15", {0x00AB, 0x0411, 0x044B, 0x0442, 0x0438, 0x0435, 0x00BB}},
        {"TForm16", {0x062A, 0x0643, 0x0648, 0x064A, 0x0646}},
        {"TForm18", {0x0986, 0x09A6, 0x09BF, 0x09AA, 0x09C1, 0x09B8, 0x09CD, 0x09A4, 0x0995}},
        {"TForm19", {0x0F56, 0x0F40, 0x0F7C, 0x0F51, 0x0F0B, 0x0F54, 0x0F0D}},
        {"TForm21", {0x067E, 0x06CC, 0x062F, 0x0627, 0x06CC, 0x0634, 0x0020}},
        {"TForm23", {0x0A89, 0x0AA4, 0x0ACD, 0x0AAA}},
        // The marks are stored out of canonical order; a normalised copy would differ here.
        {"TForm25", {0x05D1, 0x05BC, 0x05B0, 0x05E8, 0x05B5, 0x05D0, 0x05E9, 0x05C1, 0x05B4, 0x05D9, 0x05EA}},
    };
    // Compared as code-unit vectors, so a composed, decomposed or reordered form of the same text
    // fails here.
    for (const auto& c : cases)
        EXPECT_EQ(units(row(c.window).defaultBook), c.units) << c.window;
}

TEST(ReadingWindowTable, LatinBookTextsArePrecomposedAndKeepTheirTrailingSpace)
{
    // The escapes pin precomposed letters; a base letter followed by a combining mark would
    // compare unequal. TForm26's text ends in a space the table must keep.
    EXPECT_EQ(row("TForm26").defaultBook, u"Jen\u00E8z ");
    EXPECT_EQ(row("TForm5").defaultBook, u"Gen\u00E8se");
    EXPECT_EQ(row("TForm10").defaultBook, u"G\u00E9nesis");
    EXPECT_EQ(row("TForm20").defaultBook, u"1 Moj\u017Ei\u0161ova");
    EXPECT_EQ(row("TForm27").defaultBook, u"1 M\u00F3zes");
    // These three windows share the same book text.
    for (const char* window : {"TForm1", "TForm13", "TForm14"})
        EXPECT_EQ(row(window).defaultBook, u"Kejadian") << window;
}

TEST(ReadingWindowTable, NoticeTextsKeepTheirDoubleSpaceAndTrailingSpace)
{
    // A view of TForm1's stored text, reused below as the reference for windows that show the same
    // notice.
    const QStringView yesus = row("TForm1").noticeText;
    // The two spaces before "kasih" and the space after the last full stop are part of the stored
    // text.
    EXPECT_EQ(yesus, u"Software dalam pengembangan, ide dan masukan dipersilahkan, terima  kasih TUHAN YESUS "
                     u"memberkati kita semua amin. ");
    EXPECT_EQ(row("TForm9").noticeText, u"Software dalam pengembangan, ide dan masukan dipersilahkan, terima  kasih "
                                        u"TUHAN memberkati kita semua amin. ");
    // TForm4's shorter variant ends with a full stop and no trailing space.
    EXPECT_EQ(row("TForm4").noticeText,
              u"Software dalam pengembangan, ide dan masukan dipersilahkan, terima  kasih TUHAN memberkati.");
    // Which window shows which text.
    for (const char* window : {"TForm22", "TForm27"})
        EXPECT_EQ(row(window).noticeText, yesus) << window;
    // TForm9 is compared with itself here; TForm13 and TForm21 must equal its text.
    for (const char* window : {"TForm9", "TForm13", "TForm21"})
        EXPECT_EQ(row(window).noticeText, row("TForm9").noticeText) << window;
    // Only the ends of these notices are pinned; their middles are left unchecked.
    EXPECT_TRUE(row("TForm7").noticeText.startsWith(u"Logica nel corso"));
    EXPECT_TRUE(row("TForm8").noticeText.startsWith(u"Logiciel en cours de d\u00E9veloppement"));
    EXPECT_TRUE(row("TForm3").noticeText.startsWith(u"\u0938\u0949\u092B\u094D\u091F\u0935\u0947\u092F\u0930 "));
    EXPECT_TRUE(row("TForm3").noticeText.endsWith(u"\u0915\u0930\u0947\u0964"));
}

TEST(ReadingWindowTable, BindingsAgreeWithTheirValues)
{
    const auto rows = readingWindowTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ReadingWindowRow& r = rows[i];
        const std::string name = r.className.toString().toStdString();
        // Verse search is bound exactly when the search wrap limit is positive; every row needs a
        // positive lookup limit.
        EXPECT_EQ(r.verseSearchBound, r.searchWrapLimit > 0) << name;
        EXPECT_GT(r.lookupWrapLimit, 0) << name;
        // Save and print are bound exactly when an output label, a save encoding and a save dialog
        // title are all present, and unbound only when all three are absent.
        EXPECT_EQ(r.saveAndPrintBound, !r.outputLabel.isEmpty()) << name;
        EXPECT_EQ(r.saveAndPrintBound, r.saveEncoding.has_value()) << name;
        EXPECT_EQ(r.saveAndPrintBound, !r.saveDialogTitle.isEmpty()) << name;
        // Only TForm1 is the main window, and only TForm1, TForm3 and TForm4 use the Tahoma face.
        EXPECT_EQ(r.isMainWindow(), r.className == u"TForm1") << name;
        EXPECT_EQ(r.font.face == u"Tahoma", r.className == u"TForm1" || r.className == u"TForm3" || r.className == u"TForm4")
            << name;
        // The entries in use come first; the listing and the notice are placed by their own fields.
        bool unusedSeen = false;
        // unusedSeen turns true at the first None entry, so any real control after it fails: None
        // entries may only form a tail.
        for (const PlacedControl& placed : r.placedApart) {
            const Control c = placed.control;
            if (c == Control::None) {
                unusedSeen = true;
                continue;
            }
            EXPECT_FALSE(unusedSeen) << name;
            EXPECT_TRUE(c != Control::Listing && c != Control::Notice) << name;
        }
        // Index 22 is TForm24 because TForm2 is absent (22 + 2 = 24); bound windows from there on
        // print with margin 88, earlier ones with 200.
        if (r.saveAndPrintBound) {
            EXPECT_EQ(r.printMargin, i >= 22 ? 88 : 200) << name; // TForm24 to TForm27
        }
        // Only TForm26 and TForm27 match books by containment, and only TForm3 goes without a
        // lookup heading and status.
        EXPECT_EQ(r.bookMatch == store::BookMatch::Contains, r.className == u"TForm26" || r.className == u"TForm27") << name;
        EXPECT_EQ(r.lookupHeadingAndStatus, r.className != u"TForm3") << name;
    }
    // Fixed values that the agreement checks alone cannot pin down.
    EXPECT_FALSE(row("TForm13").saveAndPrintBound);
    EXPECT_FALSE(row("TForm15").verseSearchBound);
    EXPECT_FALSE(row("TForm21").verseSearchBound);
    EXPECT_EQ(row("TForm4").searchWrapLimit, 150);
    EXPECT_EQ(row("TForm25").outputLabel, u"TelvoranLAB Alkitab B.Ibrani");
    EXPECT_EQ(row("TForm16").outputLabel, u"TelvoranLAB Perangkat Lunak Alkitab B.Arab");
}

TEST(ReadingWindowTable, EachControlCarriesTheObjectNameOfItsPlaceInTheDesign)
{
    // The enumerators say what a control does, the object names are the design's: a swap here
    // would put the book into the search field's name and so on.
    const std::pair<Control, QStringView> designed[] = {
        {Control::BookCaption, u"Label2"},       {Control::BookInput, u"Edit2"},
        {Control::ChapterCaption, u"Label3"},    {Control::ChapterInput, u"Edit3"},
        {Control::FirstVerseCaption, u"Label8"}, {Control::FirstVerseInput, u"Edit4"},
        {Control::LastVerseCaption, u"Label9"},  {Control::LastVerseInput, u"Edit5"},
        {Control::LookUpButton, u"Button2"},     {Control::SearchCaption, u"Label4"},
        {Control::SearchInput, u"Edit1"},        {Control::SearchButton, u"Button3"},
        {Control::CountCaption, u"Label5"},      {Control::CountLabel, u"Label7"},
        {Control::CountUnit, u"Label6"},         {Control::SaveButton, u"Button4"},
        {Control::PrintButton, u"Button5"},      {Control::StatusLabel, u"Label10"},
        {Control::Notice, u"Label11"},           {Control::Listing, u"Memo1"},
        {Control::LanguageList, u"ComboBox1"},   {Control::ChooserButton, u"Button7"},
    };
    // The list must be as long as the control table, so a control added without its design name
    // fails here.
    ASSERT_EQ(std::size(designed), controlTable().size());
    // The name doubles as the failure message, telling which pairing went wrong.
    for (const auto& [control, name] : designed)
        EXPECT_EQ(controlSpec(control).name, name) << name.toString().toStdString();
    // A few designed captions and initial texts that the window shows at start.
    EXPECT_EQ(controlSpec(Control::BookCaption).text, u"Kitab");
    EXPECT_EQ(controlSpec(Control::SearchInput).text, u"Isi ayat");
    EXPECT_EQ(controlSpec(Control::CountUnit).text, u"ayat");
    EXPECT_EQ(controlSpec(Control::LookUpButton).text, u"Cari <<");
    EXPECT_EQ(controlSpec(Control::SearchButton).text, u"Cari ayat");
    EXPECT_EQ(controlSpec(Control::StatusLabel).text, u"--");
}

TEST(ReadingWindowTable, ControlTableNamesEveryControlOnceWithTheDesignedTabStops)
{
    QSet<QString> names;
    std::vector<std::pair<int, QString>> stops;
    // controlSpec must return the very table entry, not a copy; only specs with a positive tab
    // value are collected as tab stops.
    for (const ControlSpec& spec : controlTable()) {
        names.insert(spec.name.toString());
        EXPECT_EQ(&controlSpec(spec.control), &spec);
        if (spec.tab > 0)
            stops.emplace_back(spec.tab, spec.name.toString());
    }
    // Distinct names equal to the table size means no two controls share an object name; the table
    // holds one entry for each enumerator except None.
    EXPECT_EQ(names.size(), static_cast<qsizetype>(controlTable().size()));
    EXPECT_EQ(controlTable().size(), controlCount - 1); // every control but None
    // Pairs sort by tab number first, falling back to the name only when two tab numbers are
    // equal.
    std::sort(stops.begin(), stops.end());
    std::vector<QString> order;
    for (const auto& s : stops)
        order.push_back(s.second);
    // The designed order starts at the search input, passes through the listing, and ends at the
    // language list and its button.
    const std::vector<QString> expected{u"Edit1"_s,   u"Button2"_s, u"Memo1"_s, u"Edit2"_s,   u"Edit3"_s,     u"Button3"_s,
                                        u"Button4"_s, u"Edit4"_s,   u"Edit5"_s, u"Button5"_s, u"ComboBox1"_s, u"Button7"_s};
    EXPECT_EQ(order, expected);
}

} // namespace
