// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The lines pustakora-import --progress-lines writes for a parent program: each event one line
// of tab-separated words, whatever a book name or a message holds, and read back as it was.

#include "import/cli/ProgressLines.h"

#include <gtest/gtest.h>

namespace {

using import::ProgressEvent;

// Every field is compared, so a field dropped either when writing the line or when parsing it
// fails the test.
void expectSameEvent(const ProgressEvent& read, const ProgressEvent& written)
{
    EXPECT_EQ(read.kind, written.kind);
    EXPECT_EQ(read.book, written.book);
    EXPECT_EQ(read.table, written.table);
    EXPECT_EQ(read.source, written.source);
    EXPECT_EQ(read.text, written.text);
    EXPECT_EQ(read.outcome, written.outcome);
    EXPECT_EQ(read.totals.rows, written.totals.rows);
    EXPECT_EQ(read.totals.books, written.totals.books);
    EXPECT_EQ(read.totals.chapters, written.totals.chapters);
}

struct LineCase {
    const char* name;
    ProgressEvent event;
    QString line;
};

// In the written line, a tab becomes \t, a backslash \\, a carriage return \r and a line feed \n.
// A backslash followed by n in the text is written as \\n, so it reads back as two characters and
// not as a line end. An empty message leaves two tabs next to each other.
const LineCase lineCases[] = {
    {"a Devanagari book", ProgressEvent::bookBegun(1, "bible_hindi", QStringLiteral("उत्पत्ति")),
     QStringLiteral("book\t1\tbible_hindi\tउत्पत्ति\n")},
    {"a Chinese book far into a run", ProgressEvent::bookBegun(1189, "bible_china", QStringLiteral("创世记")),
     QStringLiteral("book\t1189\tbible_china\t创世记\n")},
    {"an Arabic name with spaces", ProgressEvent::bookBegun(3, "bible_arab", QStringLiteral("سفر التكوين")),
     QStringLiteral("book\t3\tbible_arab\tسفر التكوين\n")},
    {"a Tibetan name holding a tab and a backslash",
     ProgressEvent::bookBegun(2, "bible_tibetan", QStringLiteral("འགོ་\tཚིག\\")),
     QStringLiteral("book\t2\tbible_tibetan\tའགོ་\\tཚིག\\\\\n")},
    {"reading a Devanagari book", ProgressEvent::bookRead(QStringLiteral("hindi.usfm"), QStringLiteral("उत्पत्ति")),
     QStringLiteral("reading\thindi.usfm\tउत्पत्ति\n")},
    {"reading a Chinese book of a source whose name holds a tab",
     ProgressEvent::bookRead(QStringLiteral("/home/u/圣经\t.zip"), QStringLiteral("创世记")),
     QStringLiteral("reading\t/home/u/圣经\\t.zip\t创世记\n")},
    {"a Hebrew note with line ends", ProgressEvent::note(QStringLiteral("בראשית\r\nשמות\nend\\n")),
     QStringLiteral("note\tבראשית\\r\\nשמות\\nend\\\\n\n")},
    {"the counts", ProgressEvent::finished({31102, 66, 1189}), QStringLiteral("finished\t31102\t66\t1189\n")},
    {"nothing written", ProgressEvent::finished({0, 0, 0}), QStringLiteral("finished\t0\t0\t0\n")},
    {"a failure over two lines",
     ProgressEvent::failed(QStringLiteral("kitab.usfm:3: text outside any verse\n\tsecond"),
                           QStringLiteral("Nothing was changed.")),
     QStringLiteral("failed\tkitab.usfm:3: text outside any verse\\n\\tsecond\tNothing was changed.\n")},
    {"an empty message", ProgressEvent::failed(QString(), QStringLiteral("Nothing was changed.")),
     QStringLiteral("failed\t\tNothing was changed.\n")},
    {"a cancel that left a journal",
     ProgressEvent::cancelled(QStringLiteral("holybible.db-journal is left beside it;\topen the file to put it back")),
     QStringLiteral("cancelled\tholybible.db-journal is left beside it;\\topen the file to put it back\n")},
};

// Every line must end in exactly one line feed and hold no carriage return, so fields can never
// split a line.
TEST(ProgressLines, EachEventIsOneLineOfItsWordsAndReadsBackAsItWas)
{
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(c.name);
        const QString line = import::progressLine(c.event);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line.count(QLatin1Char('\n')), 1);
        EXPECT_FALSE(line.contains(QLatin1Char('\r')));
        // chopped(1) removes the final line feed, so the parser is given a line without its end,
        // as a reader that splits on line ends would hand it over.
        const std::optional<ProgressEvent> read = import::parseProgressLine(QStringView(line).chopped(1));
        ASSERT_TRUE(read.has_value());
        expectSameEvent(*read, c.event);
    }
}

TEST(ProgressLines, LinesOfAnotherKindOrShapeAreNoEvents)
{
    // The parser must refuse all of these: an empty line, ordinary output, an unknown or
    // capitalised kind, too few or too many fields, an escape other than the four written above, a
    // trailing lone backslash, and a count that is zero or negative where one is required, not a
    // number, has trailing letters, or is too large.
    const QString lines[] = {
        QString(),
        QStringLiteral("pustakora-import: wrote bible to holybible.db: 3 rows, 2 books, 2 chapters in 0.1 s"),
        QStringLiteral("verse\tbible\tKejadian\t1"), // a kind a later version may add
        QStringLiteral("reading\tonly-the-source"),
        QStringLiteral("reading\ta.xml\tGenesis\textra"),
        QStringLiteral("reading\ta.xml\tan escape that is no escape \\q"),
        QStringLiteral("Book\t1\tbible\tKejadian"),
        QStringLiteral("book\t0\tbible\tKejadian"),
        QStringLiteral("book\t-2\tbible\tKejadian"),
        QStringLiteral("book\tone\tbible\tKejadian"),
        QStringLiteral("book\t99999999999\tbible\tKejadian"),
        QStringLiteral("book\t1\tbible"),
        QStringLiteral("book\t1\tbible\tKejadian\textra"),
        QStringLiteral("note"),
        QStringLiteral("note\tan escape that is no escape \\x"),
        QStringLiteral("note\ta backslash at the end \\"),
        QStringLiteral("finished\t3\t2"),
        QStringLiteral("finished\t3\t-2\t2"),
        QStringLiteral("finished\t3\t2\t2x"),
        QStringLiteral("failed\tonly the message"),
        QStringLiteral("cancelled"),
        QStringLiteral("cancelled\tNothing was changed.\tmore"),
    };
    // Each refused line is printed when its check fails, so the message shows which shape was
    // wrongly accepted.
    for (const QString& line : lines)
        EXPECT_FALSE(import::parseProgressLine(line).has_value()) << line.toStdString();
}

} // namespace
