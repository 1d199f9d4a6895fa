// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/LineWrap.h"
#include "listing/ListingActions.h"
#include "listing/ListingText.h"

#include "support/EditionFile.h"
#include "TextShown.h"

#include "store/Connection.h"
#include "store/Query.h"
#include "store/StoreError.h"

#include <gtest/gtest.h>

#include <QStringList>

using listing::LookupSettings;
using listing_test::shown;
using store::PassageRequest;
using namespace Qt::StringLiterals;

namespace {

// A reading window's listing and labels, as they stand before any action, with a record of
// how they were written.
struct RecordingTarget : listing::ActionTarget {
    // Starting values the tests compare against; tests that must see whether a label was left
    // alone set their own first, such as a count of 7.
    QString listing = QStringLiteral("\r\n");
    QString count = QStringLiteral("0");
    QString status = QStringLiteral("--");
    // Counts setListingText calls: one per action for a target without a sink, none when a sink
    // was given the pieces.
    int listingWrites = 0;
    // Every count written, in order, so a test sees the early count set after opening as well as
    // the final one.
    QStringList countHistory;

    void setListingText(QString text) override
    {
        listing = std::move(text);
        ++listingWrites;
    }
    void setCountLabel(const QString& text) override
    {
        count = text;
        countHistory << text;
    }
    void setStatusLabel(const QString& text) override { status = text; }
};

// Fills only the passage fields; the search text keeps its default.
PassageRequest lookupOf(const char* book, const char* chapter, const char* first, const char* last)
{
    PassageRequest r;
    r.book = QString::fromUtf8(book);
    r.chapter = QString::fromUtf8(chapter);
    r.firstVerse = QString::fromUtf8(first);
    r.lastVerse = QString::fromUtf8(last);
    return r;
}

PassageRequest searchOf(const char* text)
{
    PassageRequest r;
    r.searchText = QString::fromUtf8(text);
    return r;
}

// Edition table bible, exact book match, heading and status shown, then the lookup wrap limit 40
// and the search wrap limit 25, as the wrapped listings below bear out.
LookupSettings mainWindow()
{
    return {QStringLiteral("bible"), store::BookMatch::Exact, true, 40, 25};
}

// Three rows contain bumi, one of them written Bumi, and the search test counts all three as
// matches; Keluaran adds a second book.
const std::vector<VerseRow> genesis = {
    {"Kejadian", 1, 1, "Pada awal segala sesuatu Allah menjadikan langit dan bumi."},
    {"Kejadian", 1, 2, "Bumi masih kosong dan belum berbentuk."},
    {"Kejadian", 1, 3, "Allah berkata: Hendaklah ada terang."},
    {"Kejadian", 2, 1, "Demikianlah selesai langit dan bumi."},
    {"Keluaran", 1, 1, "Inilah nama anak-anak Israel."},
};

// Rows Kejadian 1:1 to 1:n whose text is ayat followed by the verse number, for tests where only
// the number of rows matters.
std::vector<VerseRow> chapterOf(int verses)
{
    std::vector<VerseRow> rows;
    for (int v = 1; v <= verses; ++v)
        rows.push_back({"Kejadian", 1, v, "ayat " + std::to_string(v)});
    return rows;
}

// Members are built in declaration order: the edition file, a connection to its path in exclusive
// locking mode, then the query on that connection; tests add tables after the connection is open.
class ListingActions : public testing::Test {
protected:
    EditionFile file;
    store::Connection connection{file.path(), store::LockingMode::Exclusive};
    store::Query query{connection};
    RecordingTarget window;
};

TEST_F(ListingActions, LookupListsThePassageWrappedWithTheLookupLimit)
{
    file.addEdition("bible", genesis);
    // A status left from an earlier search, which the lookup must replace.
    window.status = QStringLiteral("Hasil pencarian:x");

    listing::passageLookup(query, lookupOf("Kejadian", "1", "1", "2"), mainWindow(), window);

    // Wrapping counts across line ends with limit 40: heading and CR LF take 31 units and
    // Kejadian- brings the window to 40 with no space, so the cut falls after the heading's last
    // space and 1-2 starts the next piece.
    EXPECT_EQ(shown(window.listing),
              shown(u"Kejadian pasal : 1 ayat : \r\n1-2\r\n"
                    u"Kejadian-1:1--Pada awal segala \r\nsesuatu Allah menjadikan langit dan \r\nbumi.\r\n"
                    u"Kejadian-1:2--Bumi masih kosong \r\ndan belum berbentuk.\r\n"));
    EXPECT_EQ(window.listingWrites, 1);
    // Set twice: once right after opening, with the two rows that had arrived, then with the final
    // count.
    EXPECT_EQ(window.countHistory, QStringList({"2", "2"}));
    EXPECT_EQ(window.status, "Kejadian 1:1-2");
    // The query is closed again by the time the action returns.
    EXPECT_FALSE(query.active());
}

TEST_F(ListingActions, SearchListsEveryMatchWrappedWithTheSearchLimit)
{
    file.addEdition("bible", genesis);

    listing::verseSearch(query, searchOf("bumi"), mainWindow(), window);

    // Limit 25 here: after menjadikan langit dan, the 25 units from bumi. through
    // Kejadian-1:2--Bumi hold no space, so the cut is hard and the following space begins the next
    // piece.
    EXPECT_EQ(shown(window.listing),
              shown(u"Kejadian-1:1--Pada awal \r\nsegala sesuatu Allah \r\nmenjadikan langit dan \r\nbumi.\r\n"
                    u"Kejadian-1:2--Bumi\r\n masih kosong dan belum \r\nberbentuk.\r\n"
                    u"Kejadian-2:1-\r\n-Demikianlah selesai \r\nlangit dan bumi.\r\n"));
    EXPECT_EQ(window.listingWrites, 1);
    EXPECT_EQ(window.count, "3");
    EXPECT_EQ(window.status, "Hasil pencarian:bumi");
    EXPECT_FALSE(query.active());
}

TEST_F(ListingActions, HeadingAndStatusShowTheInputsAsTypedNotThePattern)
{
    file.addEdition("bible", genesis);
    LookupSettings contains = mainWindow();
    contains.bookMatch = store::BookMatch::Contains;
    contains.lookupWrapLimit = 150;

    // Contains matching lets jadi find Kejadian; verse 9 lies past chapter 2's single verse, and
    // limit 150 keeps the heading whole so it can be compared as typed.
    listing::passageLookup(query, lookupOf("jadi", "2", "1", "9"), contains, window);

    EXPECT_EQ(shown(window.listing),
              shown(u"jadi pasal : 2 ayat : 1-9\r\nKejadian-2:1--Demikianlah selesai langit dan bumi.\r\n"));
    EXPECT_EQ(window.status, "jadi 2:1-9");
}

TEST_F(ListingActions, WindowWithoutHeadingWritesNoHeadingButStillSetsTheStatus)
{
    file.addEdition("bible", genesis);
    LookupSettings noHeading = mainWindow();
    noHeading.lookupHeadingAndStatus = false;
    noHeading.lookupWrapLimit = 150;
    window.status = QStringLiteral("Hasil pencarian:bumi");

    listing::passageLookup(query, lookupOf("Kejadian", "1", "2", "3"), noHeading, window);

    EXPECT_EQ(shown(window.listing), shown(u"Kejadian-1:2--Bumi masih kosong dan belum berbentuk.\r\n"
                                           u"Kejadian-1:3--Allah berkata: Hendaklah ada terang.\r\n"));
    EXPECT_EQ(window.count, "2");
    EXPECT_EQ(window.status, "Kejadian 1:2-3");
}

TEST_F(ListingActions, NoMatchShowsACountOfZero)
{
    file.addEdition("bible", genesis);
    window.count = QStringLiteral("7");

    // No chapter 9 exists: the heading is still written and the preset count of 7 is replaced by
    // 0.
    listing::passageLookup(query, lookupOf("Kejadian", "9", "1", "2"), mainWindow(), window);
    EXPECT_EQ(shown(window.listing), shown(u"Kejadian pasal : 9 ayat : 1-2\r\n"));
    EXPECT_EQ(window.count, "0");
    EXPECT_EQ(window.status, "Kejadian 9:1-2");

    window.count = QStringLiteral("7");
    listing::verseSearch(query, searchOf("zzz"), mainWindow(), window);
    // A search writes no heading, so no match leaves the listing empty.
    EXPECT_EQ(window.listing, "");
    EXPECT_EQ(window.count, "0");
    EXPECT_EQ(window.status, "Hasil pencarian:zzz");
}

// A target that shows the search's listing piece by piece, recording what it gets and when.
struct ShowingTarget : RecordingTarget, listing::ListingSink {
    QStringList pieces;
    QStringList events;

    // Returning itself makes the search send its listing through show and finish instead of
    // setListingText, as the listingWrites check of 0 below shows.
    listing::ListingSink* listingSink() override { return this; }
    void show(const QString& piece) override { pieces << piece; }
    // Records count and status as they stand at finish, showing both are set before the listing is
    // finished.
    void finish() override { events << u"finish after count "_s + count + u", status "_s + status; }
    // Returns every piece shown so far, joined into one text.
    QString abandon() override
    {
        events << u"abandon"_s;
        return pieces.join(QString());
    }
};

// Thousands of rows in the editions' scripts come in many pieces, which make up exactly the
// whole listing wrapped, each but the last ending with a line end; a target without a sink gets
// the same text whole, in one write.
TEST_F(ListingActions, ASearchOfThousandsOfRowsListsThemAllWrappedInPieces)
{
    const std::string verses[] = {
        "\xE0\xA4\x86\xE0\xA4\xA6\xE0\xA4\xBF \xE0\xA4\xAE\xE0\xA5\x87\xE0\xA4\x82 "
        "\xE0\xA4\xAA\xE0\xA4\xB0\xE0\xA4\xAE\xE0\xA5\x87\xE0\xA4\xB6\xE0\xA5\x8D\xE0\xA4\xB5\xE0\xA4\xB0 "
        "\xE0\xA4\xA8\xE0\xA5\x87 \xE0\xA4\x86\xE0\xA4\x95\xE0\xA4\xBE\xE0\xA4\xB6 \xE0\xA4\x94\xE0\xA4\xB0 "
        "\xE0\xA4\xAA\xE0\xA5\x83\xE0\xA4\xA5\xE0\xA5\x8D\xE0\xA4\xB5\xE0\xA5\x80 \xE0\xA4\x95\xE0\xA5\x80 "
        "\xE0\xA4\xB8\xE0\xA5\x83\xE0\xA4\xB7\xE0\xA5\x8D\xE0\xA4\x9F\xE0\xA4\xBF \xE0\xA4\x95\xE0\xA5\x80\xE0\xA5\xA4",
        "\xD9\x81\xD9\x90\xD9\x8A \xD8\xA7\xD9\x84\xD9\x92\xD8\xA8\xD9\x8E\xD8\xAF\xD9\x92\xD8\xA1\xD9\x90 "
        "\xD8\xAE\xD9\x8E\xD9\x84\xD9\x8E\xD9\x82\xD9\x8E \xD8\xA7\xD9\x84\xD9\x84\xD9\x87\xD9\x8F",
        "\xE8\xB5\xB7\xE5\x88\x9D\xEF\xBC\x8C\xE7\xA5\x9E\xE5\x88\x9B\xE9\x80\xA0\xE5\xA4\xA9\xE5\x9C\xB0\xE3\x80\x82"
        "\xE5\x9C\xB0\xE6\x98\xAF\xE7\xA9\xBA\xE8\x99\x9A\xE6\xB7\xB7\xE6\xB2\x8C",
        "\xE2\x80\x9CPada awal\xE2\x80\x9D segala sesuatu Allah menjadikan langit dan bumi.",
    };
    std::vector<VerseRow> rows;
    QString raw;
    // Verse texts cycle through the four, and the chapter is 1 + v / 100, so v = 250 lands in
    // chapter 3; raw is the same listing built by hand, unwrapped.
    for (int v = 1; v <= 4000; ++v) {
        const std::string& verse = verses[v % 4];
        rows.push_back({"Kejadian", 1 + v / 100, v, verse});
        raw += u"Kejadian-%1:%2--"_s.arg(1 + v / 100).arg(v) + QString::fromStdString(verse) + u"\r\n"_s;
    }
    file.addEdition("bible", rows);
    // The expected text is raw wrapped as a whole with the search limit of 25.
    const QString wrapped = listing::addLineBreaks(raw, mainWindow().searchWrapLimit);

    ShowingTarget showing;
    // An empty search text matches all 4000 rows.
    listing::verseSearch(query, searchOf(""), mainWindow(), showing);
    EXPECT_GT(showing.pieces.size(), 3);
    EXPECT_EQ(shown(showing.pieces.join(QString())), shown(wrapped));
    for (qsizetype i = 0; i + 1 < showing.pieces.size(); ++i)
        EXPECT_TRUE(showing.pieces[i].endsWith(u'\n')) << "piece " << i;
    EXPECT_EQ(showing.events, QStringList({u"finish after count 4000, status Hasil pencarian:"_s}));
    EXPECT_EQ(showing.listingWrites, 0);
    EXPECT_FALSE(query.active());

    listing::verseSearch(query, searchOf(""), mainWindow(), window);
    EXPECT_EQ(shown(window.listing), shown(wrapped));
    EXPECT_EQ(window.listingWrites, 1);
    EXPECT_EQ(window.count, "4000");
}

class ListingActionsCount : public ListingActions, public testing::WithParamInterface<int> {};

TEST_P(ListingActionsCount, CountShowsEveryRowListed)
{
    const int rows = GetParam();
    file.addEdition("bible", chapterOf(rows));
    LookupSettings settings = mainWindow();
    // Limits this large cut nothing, so each listed row is one line and the heading one more.
    settings.lookupWrapLimit = settings.searchWrapLimit = 1 << 30; // keep the lines countable

    // Asking up to verse 200 takes every row of the chapter; with 120 rows the count history is 50
    // then 120, with 37 it is 37 twice.
    listing::passageLookup(query, lookupOf("Kejadian", "1", "1", "200"), settings, window);
    EXPECT_EQ(listing::ListingText(window.listing).lineCount(), rows + 1);
    // The first value is what had arrived right after opening: one rowset at most.
    EXPECT_EQ(window.countHistory, QStringList({QString::number(std::min(rows, 50)), QString::number(rows)}));

    listing::verseSearch(query, searchOf("ayat"), settings, window);
    EXPECT_EQ(listing::ListingText(window.listing).lineCount(), rows);
    EXPECT_EQ(window.count, QString::number(rows));
}

INSTANTIATE_TEST_SUITE_P(Rows, ListingActionsCount, testing::Values(37, 120),
                         [](const auto& row) { return std::to_string(row.param); });

TEST_F(ListingActions, NullBookLeavesTheSeparators)
{
    file.addEdition("bible", {{std::nullopt, 3, 4, "tanpa kitab"}});

    listing::verseSearch(query, searchOf("kitab"), mainWindow(), window);

    EXPECT_EQ(shown(window.listing), shown(u"-3:4--tanpa kitab\r\n"));
}

TEST_F(ListingActions, FailureWhileOpeningKeepsWhatWasWrittenBefore)
{
    // No edition table is added, so opening the query fails; the preset count shows whether the
    // action touched it.
    window.count = QStringLiteral("7");
    LookupSettings settings = mainWindow();
    settings.lookupWrapLimit = 10; // would cut the heading, had the action come that far

    try {
        listing::passageLookup(query, lookupOf("Kejadian", "1", "1", "2"), settings, window);
        FAIL() << "no error";
    } catch (const store::StoreError& e) {
        EXPECT_STREQ(e.what(), "[FireDAC][Phys][SQLite] ERROR: no such table: bible");
    }
    // The heading was written before the query failed; count and status keep their earlier values.
    EXPECT_EQ(shown(window.listing), shown(u"Kejadian pasal : 1 ayat : 1-2\r\n"));
    EXPECT_EQ(window.listingWrites, 1);
    EXPECT_EQ(window.count, "7");
    EXPECT_EQ(window.status, "--");
    EXPECT_FALSE(query.active());

    EXPECT_THROW(listing::verseSearch(query, searchOf("bumi"), settings, window), store::StoreError);
    // The search, having no heading, leaves an empty listing when it fails.
    EXPECT_EQ(window.listing, "");
    EXPECT_EQ(window.count, "7");
    EXPECT_EQ(window.status, "--");
}

TEST_F(ListingActions, MissingReadColumnFailsAtTheFirstRow)
{
    // bible lacks the verse column and bible_hindi lacks Book, so each action fails on a missing
    // field when reading its first row.
    file.exec("CREATE TABLE bible (Book TEXT, Chapter INTEGER, Versecount INTEGER)");
    file.exec("INSERT INTO bible VALUES ('Kejadian', 1, 1), ('Kejadian', 1, 2), ('Kejadian', 1, 3)");
    file.exec("CREATE TABLE bible_hindi (Chapter INTEGER, Versecount INTEGER, verse TEXT)");
    file.exec("INSERT INTO bible_hindi VALUES (1, 1, 'a'), (1, 2, 'b')");
    LookupSettings settings = mainWindow();
    settings.lookupWrapLimit = 10;

    try {
        listing::passageLookup(query, lookupOf("Kejadian", "1", "1", "3"), settings, window);
        FAIL() << "no error";
    } catch (const store::StoreError& e) {
        EXPECT_STREQ(e.what(), "FDQuery1: Field 'verse' not found");
    }
    EXPECT_EQ(shown(window.listing), shown(u"Kejadian pasal : 1 ayat : 1-3\r\n"));
    // The lookup had already set its count, 3, after opening and before reading the first row
    // failed.
    EXPECT_EQ(window.count, "3");
    EXPECT_EQ(window.status, "--");
    EXPECT_FALSE(query.active());

    // A search fails on the same first row, before any count is due.
    settings.editionTable = QStringLiteral("bible_hindi");
    window.count = QStringLiteral("7");
    try {
        listing::verseSearch(query, searchOf(""), settings, window);
        FAIL() << "no error";
    } catch (const store::StoreError& e) {
        EXPECT_STREQ(e.what(), "FDQuery1: Field 'Book' not found");
    }
    EXPECT_EQ(window.listing, "");
    EXPECT_EQ(window.count, "7");
    EXPECT_EQ(window.status, "--");
    EXPECT_FALSE(query.active());
}

TEST_F(ListingActions, EngineFailureInALaterRowsetKeepsTheRowsListedSoFar)
{
    // Row 73 cannot be produced: the engine fails while delivering the second rowset (abs() of
    // the smallest integer overflows; abs is harmless enough to run in a view of an untrusted file).
    auto rows = chapterOf(100);
    // The rows live in table verses and bible is a view over them, so the failure comes while rows
    // are delivered rather than at opening.
    file.addEdition("verses", rows);
    file.exec("CREATE VIEW bible AS SELECT Book, Chapter, Versecount, "
              "CASE WHEN Versecount = 73 THEN abs(-9223372036854775807 - 1) ELSE verse END AS verse FROM verses");
    LookupSettings settings = mainWindow();
    settings.searchWrapLimit = settings.lookupWrapLimit = 5;

    EXPECT_THROW(listing::verseSearch(query, searchOf(""), settings, window), store::StoreError);
    listing::ListingText listed(window.listing);
    // Row 73 falls in the second rowset, rows 51 to 100, so exactly the first rowset's 50 rows are
    // listed.
    ASSERT_EQ(listed.lineCount(), 50);
    EXPECT_EQ(listed.line(49), "Kejadian-1:50--ayat 50"); // not wrapped
    EXPECT_EQ(window.count, "50");
    EXPECT_EQ(window.status, "--");
    EXPECT_FALSE(query.active());

    // A target that had been shown the first rowset's lines is told to drop them, then given
    // the same listing.
    ShowingTarget showing;
    EXPECT_THROW(listing::verseSearch(query, searchOf(""), settings, showing), store::StoreError);
    EXPECT_FALSE(showing.pieces.isEmpty());
    // Abandon is the only event: the failed search never calls finish.
    EXPECT_EQ(showing.events, QStringList({u"abandon"_s}));
    EXPECT_EQ(showing.listing, window.listing);
    EXPECT_EQ(showing.count, "50");

    // Cleared so only the lookup's counts are recorded.
    window.countHistory.clear();
    EXPECT_THROW(listing::passageLookup(query, lookupOf("Kejadian", "1", "1", "100"), settings, window), store::StoreError);
    listed.setText(window.listing);
    // The heading plus the first rowset's 50 rows; the only count written is the early one, as the
    // final count is never reached.
    ASSERT_EQ(listed.lineCount(), 51);
    EXPECT_EQ(listed.line(0), "Kejadian pasal : 1 ayat : 1-100");
    EXPECT_EQ(window.countHistory, QStringList({"50"}));
    EXPECT_EQ(window.status, "--");
    EXPECT_FALSE(query.active());
}

} // namespace
