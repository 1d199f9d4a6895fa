// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The "Tambah terjemahan" window driven as a user would, offscreen, with the real importer run
// in process on sources and scripture files made here.
#include "importwindow/ImportWindow.h"

#include "import/SwordLocales.h"
#include "import/sources/SourceFacts.h"
#include "import/sources/SourceReader.h"
#include "importwindow/InProcessImportJob.h"
#include "importwindow/SourceInspector.h"
#include "store/Connection.h"
#include "store/EditionCatalogue.h"
#include "store/EditionSchema.h"
#include "store/Query.h"
#include "store/Statements.h"
#include "support/RecordingMessageBoxes.h"
#include "support/ScriptedOpenPathPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <sqlite3.h>

#include <optional>
#include <set>
#include <utility>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Row = std::tuple<QString, int, int, QString>; // Book, Chapter, Versecount, verse

// Truncates an existing file. Throws std::runtime_error when the file cannot be opened or fewer
// bytes are written than given; thrown from a test body or the fixture's constructor, gtest
// reports the test as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// SHA-256 of the whole file in hex, or the literal "absent" when it cannot be opened. Comparing a
// before and an after hash therefore also catches a file that appeared or vanished.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "absent";
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// sqlite3_open creates a missing database, and sqlite3_exec runs every ';'-separated statement in
// sql. Because this helper returns void, an ASSERT here ends only the helper, not the calling
// test.
void execute(const QString& database, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free so the assertion can still show it once the handle
    // is closed.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Opens read-only, so a missing database is never created; any open failure yields an empty
// vector.
std::vector<Row> readRows(const QString& database, const QString& table)
{
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite wants the handle released even when the open failed.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    // The table name is quoted as an identifier. Ordering by rowid gives insertion order, so
    // comparisons against a vector also check the order the rows were written in.
    const QByteArray sql = "SELECT Book, Chapter, Versecount, verse FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
    // A prepare failure, such as a missing table, leaves no rows; finalizing a null statement does
    // nothing.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            rows.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                              sqlite3_column_int(stmt, 1), sqlite3_column_int(stmt, 2),
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Genesis 1:1-2, 2:1 and Exodus 1:1 in Hindi, one USFM file a book, each naming its book.
void writeHindiFolder(const QString& folder)
{
    QDir().mkpath(folder);
    // Two verses in chapter 1 and one in chapter 2 of Genesis, then one in Exodus. These are the 4
    // verses, 2 books and 3 chapters the tests expect; each \h line gives its book a name.
    writeFile(folder + QStringLiteral("/01-GEN.usfm"),
              "\\id GEN\n\\h उत्पत्ति\n\\c 1\n\\p\n\\v 1 आदि में परमेश्वर ने आकाश और पृथ्वी की सृष्टि की।\n"
              "\\v 2 पृथ्वी बेडौल और सुनसान पड़ी थी।\n\\c 2\n\\p\n\\v 1 यों आकाश और पृथ्वी बन गए।\n");
    writeFile(folder + QStringLiteral("/02-EXO.usfm"), "\\id EXO\n\\h निर्गमन\n\\c 1\n\\p\n\\v 1 इस्राएल के पुत्रों के नाम ये हैं।\n");
}

// An Arabic OSIS file that says its language: Genesis 1:1-2.
void writeArabicOsis(const QString& path)
{
    // The xml:lang of "ar" is what lets the window choose bible_arab for this source on its own.
    writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<osis><osisText xml:lang=\"ar\"><div type=\"book\" osisID=\"Gen\"><chapter osisID=\"Gen.1\">\n"
                    "<verse osisID=\"Gen.1.1\">فِي الْبَدْءِ خَلَقَ اللهُ السَّمَاوَاتِ وَالأَرْضَ.</verse>\n"
                    "<verse osisID=\"Gen.1.2\">وَكَانَتِ الأَرْضُ خَرِبَةً وَخَالِيَةً.</verse>\n"
                    "</chapter></div></osisText></osis>\n");
}

// Eight OSIS book ids. With 50 chapters of 30 verses each, the source holds 8 × 50 × 30 = 12000
// verses, the row count the cancel test expects from its final, uncancelled import.
const QStringList longBooks{QStringLiteral("Gen"),  QStringLiteral("Exod"), QStringLiteral("Lev"),  QStringLiteral("Num"),
                            QStringLiteral("Deut"), QStringLiteral("Josh"), QStringLiteral("Judg"), QStringLiteral("Ruth")};
constexpr int longChapters = 50;
constexpr int longVerses = 30;

// Long enough that a cancel given as it starts always finds it running.
void writeLongOsis(const QString& path)
{
    // xml:lang "id" maps to the edition "bible", which the cancel test expects to find
    // preselected.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osis><osisText xml:lang=\"id\">";
    for (const QString& book : longBooks) {
        xml += "<div type=\"book\" osisID=\"" + book.toUtf8() + "\">";
        for (int c = 1; c <= longChapters; ++c) {
            xml += "<chapter osisID=\"" + book.toUtf8() + "." + QByteArray::number(c) + "\">";
            for (int v = 1; v <= longVerses; ++v)
                xml += "<verse osisID=\"" + book.toUtf8() + "." + QByteArray::number(c) + "." + QByteArray::number(v)
                       + "\">Ayat " + QByteArray::number(v) + " pasal " + QByteArray::number(c) + ".</verse>";
            xml += "</chapter>";
        }
        xml += "</div>";
    }
    xml += "</osisText></osis>\n";
    writeFile(path, xml);
}

// Position of the table in store::editionCatalogue, or -1 when it is absent. Tests compare this
// with the edition box's currentIndex, so they rely on the box listing editions in catalogue
// order.
int editionIndex(QStringView table)
{
    for (std::size_t i = 0; i < store::editionCatalogue.size(); ++i)
        if (store::editionCatalogue[i].table == table)
            return static_cast<int>(i);
    return -1;
}

// Each test gets a fresh temporary folder holding a database with three edition tables, the Hindi
// folder, the Arabic OSIS file, and a window already shown.
class ImportWindowFlow : public ::testing::Test {
protected:
    ImportWindowFlow()
    {
        // One exec runs the joined statements. bible keeps its row to show that other editions are
        // untouched; the old row in bible_hindi must be gone after an import, since the first test
        // expects exactly the four new rows there.
        execute(database_, store::createEditionTableSql("bible") + ";" + store::createEditionTableSql("bible_hindi") + ";"
                               + store::createEditionTableSql("bible_arab")
                               + ";INSERT INTO bible VALUES ('Kejadian', 1, 1, 'Pada mulanya.');"
                                 "INSERT INTO bible_hindi VALUES ('उत्पत्ति', 1, 1, 'पुराना पाठ');");
        writeHindiFolder(path("hindi usfm"));
        writeArabicOsis(path("arab.osis.xml"));
        makeWindow();
    }

    // Destroys any earlier window first so only one exists. The prompt factory hands the
    // unique_ptr to the window and keeps a non-owning pointer in prompt_ so tests can script it.
    // Tests that script prompt_ before a click rely on the window having asked for its prompt by
    // then.
    void makeWindow()
    {
        window_.reset();
        importwindow::ImportWindowServices services{
            boxes_,
            [this](QWidget*) {
                auto prompt = std::make_unique<support::ScriptedOpenPathPrompt>();
                prompt_ = prompt.get();
                return prompt;
            },
            [](const QString&, QObject* parent) { return std::make_unique<importwindow::InProcessImportJob>(parent); },
            {{QStringLiteral("UjiHindi"), QStringLiteral("hi"), QStringLiteral("पवित्र बाइबिल (uji)"), QString()},
             {QStringLiteral("UjiArab"), QStringLiteral("ar"), QStringLiteral("الكتاب المقدس"), QString()}},
            {QStringLiteral("de"), QStringLiteral("id")},
        };
        window_ = std::make_unique<importwindow::ImportWindow>(std::move(services), database_);
        window_->show();
    }

    // A path inside the temporary folder; names such as "hindi usfm" and "holybible test.db" put
    // spaces into the paths the window handles.
    QString path(const char* name) const { return QString::fromStdString(dir_.file(name)); }

    template <typename T>
    T* control(const char* name) const
    {
        // findChild matches both the object name and the type T, so a renamed or retyped control
        // throws with its name instead of crashing on null.
        T* found = window_->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    // The read-only box in which the window shows an inspection's result or its error.
    QString facts() const { return control<QPlainTextEdit>("foundFacts")->toPlainText(); }
    QPushButton* importButton() const { return control<QPushButton>("startImport"); }

    // Until the inspection of the current choice has answered.
    bool inspected()
    {
        // Succeeds once the facts begin with either the success prefix or the unreadable prefix,
        // and gives false after 30 s.
        return QTest::qWaitFor(
            [&] { return facts().startsWith(u"Format:") || facts().startsWith(u"Sumber ini tidak dapat dibaca"); }, 30000);
    }
    bool importEnded()
    {
        // Done when at least one message box was shown and the window no longer imports. Callers
        // clear boxes_ before a second import, because a box left from the first would end the
        // wait at once.
        return QTest::qWaitFor([&] { return !boxes_.boxes().empty() && !window_->importing(); }, 60000);
    }
    void chooseEdition(QStringView table)
    {
        QComboBox* edition = control<QComboBox>("edition");
        const int index = editionIndex(table);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the signal is emitted by hand as a user would cause it.
        edition->setCurrentIndex(index);
        emit edition->activated(index);
    }
    void chooseBookNames(const QString& data)
    {
        QComboBox* names = control<QComboBox>("bookNames");
        // Items are found by their data: a locale code such as "de", or the path of a names file.
        const int index = names->findData(data);
        ASSERT_GE(index, 0) << data.toStdString();
        names->setCurrentIndex(index);
        emit names->activated(index);
    }

    TempDir dir_;
    const QString database_ = path("holybible test.db");
    support::RecordingMessageBoxes boxes_;
    support::ScriptedOpenPathPrompt* prompt_ = nullptr;
    std::unique_ptr<importwindow::ImportWindow> window_;
};

TEST_F(ImportWindowFlow, AFolderChosenIsShownBeforeAnythingIsWrittenThenImportedIntoTheChosenEdition)
{
    // Taken once the fixture has written the database, so any write during inspection would change
    // it.
    const QByteArray before = fileHash(database_);
    prompt_->willAccept(path("hindi usfm"));
    QTest::mouseClick(control<QPushButton>("chooseFolder"), Qt::LeftButton);
    ASSERT_EQ(prompt_->asked().size(), 1u);
    // asked() records each request made of the prompt; the folder button must ask for a folder.
    EXPECT_TRUE(prompt_->asked().front().folder);
    EXPECT_EQ(control<QLineEdit>("sourcePath")->text(), path("hindi usfm"));
    ASSERT_TRUE(inspected()) << facts().toStdString();

    for (const char* line : {"Kitab: 2", "Pasal: 3", "Ayat: 4", "आदि में परमेश्वर ने आकाश और पृथ्वी की सृष्टि की।"})
        EXPECT_TRUE(facts().contains(QString::fromUtf8(line))) << line << "\n" << facts().toStdString();
    // Nothing is written by looking, and nothing can be until an edition is chosen.
    EXPECT_EQ(fileHash(database_), before);
    // -1 because the Hindi USFM states no language, so nothing is preselected, unlike the Arabic
    // OSIS in the drop test.
    EXPECT_EQ(control<QComboBox>("edition")->currentIndex(), -1);
    EXPECT_FALSE(importButton()->isEnabled());

    chooseEdition(u"bible_hindi");
    ASSERT_TRUE(inspected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return importButton()->isEnabled(); }, 10000));
    // The names the inspection shows for this edition are the names the rows get.
    import::SourceReader reader([](const QString&, const QString&){});
    import::TableRequest request;
    request.table = QStringLiteral("bible_hindi");
    request.source = path("hindi usfm");
    const import::SourceFacts expected = import::inspectSource(reader, request);
    ASSERT_EQ(expected.books.size(), 2u);
    for (const import::SourceFacts::Book& book : expected.books)
        EXPECT_TRUE(facts().contains(book.name)) << book.name.toStdString();

    // Enter presses the default button, "Impor".
    QTest::keyClick(window_.get(), Qt::Key_Return);
    ASSERT_TRUE(importEnded());
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes().front().kind, support::RecordingMessageBoxes::Kind::Plain);
    EXPECT_EQ(boxes_.boxes().front().caption, QStringLiteral("Tambah terjemahan"));
    // 4 rows, 2 books and 3 chapters are the counts of writeHindiFolder's content.
    EXPECT_TRUE(boxes_.boxes().front().text.startsWith(QStringLiteral("Hindi telah diimpor: 4 baris, 2 kitab, 3 pasal.")))
        << boxes_.boxes().front().text.toStdString();
    EXPECT_TRUE(boxes_.boxes().front().text.contains(QStringLiteral("Pustakora")));
    const QString genesis = expected.books[0].name;
    const QString exodus = expected.books[1].name;
    EXPECT_EQ(readRows(database_, QStringLiteral("bible_hindi")),
              (std::vector<Row>{{genesis, 1, 1, QStringLiteral("आदि में परमेश्वर ने आकाश और पृथ्वी की सृष्टि की।")},
                                {genesis, 1, 2, QStringLiteral("पृथ्वी बेडौल और सुनसान पड़ी थी।")},
                                {genesis, 2, 1, QStringLiteral("यों आकाश और पृथ्वी बन गए।")},
                                {exodus, 1, 1, QStringLiteral("इस्राएल के पुत्रों के नाम ये हैं।")}}));
    // The other editions are left as they were.
    EXPECT_EQ(readRows(database_, QStringLiteral("bible")),
              (std::vector<Row>{{QStringLiteral("Kejadian"), 1, 1, QStringLiteral("Pada mulanya.")}}));
    QProgressBar* progress = control<QProgressBar>("importProgress");
    // The bar's maximum is the source's book count, 2 here, and it is full once the import ends.
    EXPECT_EQ(progress->maximum(), 2);
    EXPECT_EQ(progress->value(), 2);
    EXPECT_TRUE(importButton()->isEnabled());
}

TEST_F(ImportWindowFlow, ASourceDroppedOnTheWindowChoosesTheEditionOfItsLanguage)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path("arab.osis.xml"))});
    // The enter event must be accepted, or a real drag would never deliver the drop. Both events
    // are sent straight to the window instead of through a drag session.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &drop);
    ASSERT_TRUE(inspected()) << facts().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return importButton()->isEnabled(); }, 10000)) << facts().toStdString();

    // The "ar" of the OSIS file chose bible_arab with no edition picked by hand.
    EXPECT_EQ(control<QComboBox>("edition")->currentIndex(), editionIndex(u"bible_arab"));
    EXPECT_TRUE(facts().contains(QStringLiteral("Bahasa: ar")));
    EXPECT_TRUE(facts().contains(QStringLiteral("فِي الْبَدْءِ خَلَقَ اللهُ السَّمَاوَاتِ وَالأَرْضَ.")));
    QTest::mouseClick(importButton(), Qt::LeftButton);
    ASSERT_TRUE(importEnded());
    EXPECT_TRUE(boxes_.texts().front().startsWith(QStringLiteral("Arab telah diimpor: 2 baris, 1 kitab, 1 pasal.")))
        << boxes_.texts().front().toStdString();
    const std::vector<Row> rows = readRows(database_, QStringLiteral("bible_arab"));
    ASSERT_EQ(rows.size(), 2u);
    // Named as the Arabic edition's language names Genesis, which the window showed first.
    const std::optional<QStringList> arabic = import::swordBookNames(QStringLiteral("ar"));
    ASSERT_TRUE(arabic.has_value());
    EXPECT_EQ(std::get<0>(rows[0]), arabic->front());

    // Two things dropped at once, or something that is no file, are refused.
    QMimeData two;
    // Refused at the enter stage, even though these two files do not exist.
    two.setUrls({QUrl::fromLocalFile(path("a")), QUrl::fromLocalFile(path("b"))});
    QDragEnterEvent enterTwo(QPoint(10, 10), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &enterTwo);
    EXPECT_FALSE(enterTwo.isAccepted());
    QMimeData web;
    // A URL that is not a local file is refused as well.
    web.setUrls({QUrl(QStringLiteral("https://example.org/bible.zip"))});
    QDragEnterEvent enterWeb(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &enterWeb);
    EXPECT_FALSE(enterWeb.isAccepted());
}

// A job whose signals the test gives, to see what the window makes of each.
class ScriptedImportJob final : public importwindow::ImportJob {
public:
    using ImportJob::ImportJob;
    void start(const QString& database, const import::TableRequest& request) override
    {
        database_ = database;
        request_ = request;
    }
    void cancel() override { ++cancels_; }

    QString database_;
    import::TableRequest request_;
    int cancels_ = 0;
};

TEST_F(ImportWindowFlow, TheProgressNamesEachBookAndTheEndSaysWhatWasWritten)
{
    // Set by the factory when the window makes its job, and read after the click.
    ScriptedImportJob* job = nullptr;
    importwindow::ImportWindowServices services{
        boxes_,
        [](QWidget*) { return std::make_unique<support::ScriptedOpenPathPrompt>(); },
        [&job](const QString&, QObject* parent) {
            auto made = std::make_unique<ScriptedImportJob>(parent);
            job = made.get();
            return made;
        },
        {},
        {QStringLiteral("de")},
    };
    window_ = std::make_unique<importwindow::ImportWindow>(std::move(services), database_);
    window_->show();
    window_->chooseSource(path("hindi usfm"));
    ASSERT_TRUE(inspected());
    chooseEdition(u"bible_hindi");
    // This choice has to reach the job as request.bookNames.
    chooseBookNames(QStringLiteral("de"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return importButton()->isEnabled(); }, 30000));
    QTest::mouseClick(importButton(), Qt::LeftButton);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->database_, database_);
    EXPECT_EQ(job->request_.table, QStringLiteral("bible_hindi"));
    EXPECT_EQ(job->request_.source, path("hindi usfm"));
    EXPECT_EQ(job->request_.bookNames, QStringLiteral("de"));

    QProgressBar* progress = control<QProgressBar>("importProgress");
    QLabel* book = control<QLabel>("progressBook");
    EXPECT_EQ(progress->maximum(), 2);
    // Before any signal comes, the label shows the starting text.
    EXPECT_EQ(book->text(), QStringLiteral("Mulai ..."));
    // Before the first book is written, the book being read; the bar waits for the writing.
    emit job->readingBook(QStringLiteral("Genesis"));
    EXPECT_EQ(progress->value(), 0);
    EXPECT_EQ(book->text(), QStringLiteral("Membaca Genesis ..."));
    emit job->readingBook(QStringLiteral("Exodus"));
    EXPECT_EQ(book->text(), QStringLiteral("Membaca Exodus ..."));
    emit job->bookStarted(0, QStringLiteral("उत्पत्ति"));
    EXPECT_EQ(progress->value(), 0);
    EXPECT_EQ(book->text(), QStringLiteral("उत्पत्ति"));
    // Reading runs ahead of writing: once books are written, the label stays with them.
    emit job->readingBook(QStringLiteral("Leviticus"));
    EXPECT_EQ(book->text(), QStringLiteral("उत्पत्ति"));
    emit job->bookStarted(1, QStringLiteral("निर्गमन"));
    EXPECT_EQ(progress->value(), 1);
    EXPECT_EQ(book->text(), QStringLiteral("निर्गमन"));
    // The window cannot be closed under a running import: closing asks the job to stop.
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(job->cancels_, 1);
    EXPECT_TRUE(boxes_.boxes().empty());

    // Rows, books and chapters, then notes, which the box lists after a blank line under
    // "Catatan:".
    emit job->finished(importwindow::ImportSummary{4, 2, 3, {QStringLiteral("1 verse 0 text(s) left out")}});
    EXPECT_EQ(progress->value(), 2);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.texts().front(), QStringLiteral("Hindi telah diimpor: 4 baris, 2 kitab, 3 pasal.\n"
                                                     "Edisi ini siap di Pustakora saat Pustakora dibuka lagi.\n\n"
                                                     "Catatan:\n1 verse 0 text(s) left out"));
    EXPECT_FALSE(window_->importing());
    EXPECT_TRUE(importButton()->isEnabled());
    EXPECT_TRUE(control<QPushButton>("closeWindow")->isEnabled());
}

TEST_F(ImportWindowFlow, TheJobInThisProcessTellsEachBookInTheOrderItIsWritten)
{
    // Run without a window, with no parent, to check the job's signals alone.
    importwindow::InProcessImportJob job;
    std::vector<std::pair<int, QString>> started;
    QStringList heard; // reading and writing, in the order they came
    std::optional<importwindow::ImportSummary> summary;
    QObject::connect(&job, &importwindow::ImportJob::readingBook,
                     [&](const QString& name) { heard << QStringLiteral("reading ") + name; });
    QObject::connect(&job, &importwindow::ImportJob::bookStarted, [&](int index, const QString& name) {
        started.emplace_back(index, name);
        heard << QStringLiteral("writing ") + name;
    });
    QObject::connect(&job, &importwindow::ImportJob::finished, [&](const importwindow::ImportSummary& s) { summary = s; });
    import::TableRequest request;
    request.table = QStringLiteral("bible_hindi");
    request.source = path("hindi usfm");
    request.bookNames = QStringLiteral("de");
    job.start(database_, request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return summary.has_value(); }, 30000));
    const std::optional<QStringList> german = import::swordBookNames(QStringLiteral("de"));
    ASSERT_TRUE(german.has_value());
    // With "de" names, indices 0 and 1 are named as that locale's Genesis and Exodus, in writing
    // order.
    EXPECT_EQ(started, (std::vector<std::pair<int, QString>>{{0, german->at(0)}, {1, german->at(1)}}));
    // Each book is heard being read before it is written.
    ASSERT_EQ(heard.size(), 4);
    EXPECT_TRUE(heard.front().startsWith(QLatin1String("reading "))) << heard.join(u'\n').toStdString();
    EXPECT_EQ(heard.filter(QRegularExpression(QStringLiteral("^reading "))).size(), 2) << heard.join(u'\n').toStdString();
    EXPECT_EQ(summary->rows, 4);
    EXPECT_EQ(summary->books, 2);
    EXPECT_EQ(summary->chapters, 3);
    // The last row written is from Exodus and carries the German name.
    EXPECT_EQ(std::get<0>(readRows(database_, QStringLiteral("bible_hindi")).back()), german->at(1));
}

TEST_F(ImportWindowFlow, OnlyTheNewestInspectionIsAnsweredAndItsReadingIsToldOnTheWay)
{
    importwindow::SourceInspector inspector;
    std::vector<import::SourceFacts> answers;
    QStringList unreadable;
    QStringList reading;
    QObject::connect(&inspector, &importwindow::SourceInspector::inspected,
                     [&](const import::SourceFacts& facts) { answers.push_back(facts); });
    QObject::connect(&inspector, &importwindow::SourceInspector::unreadable,
                     [&](const QString& message) { unreadable << message; });
    QObject::connect(&inspector, &importwindow::SourceInspector::readingBook, [&](const QString& book) { reading << book; });
    import::TableRequest request;
    request.table = QStringLiteral("bible_hindi");
    // Three requests in a row, each overtaking the one before. Only the Hindi folder may be
    // answered, so even the missing file must give no unreadable message.
    for (const char* source : {"no such file", "arab.osis.xml", "hindi usfm"}) {
        request.source = path(source);
        inspector.inspect(request);
    }
    EXPECT_TRUE(inspector.busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inspector.busy(); }, 30000));
    // busy() clears when the newest answer is given; the short wait lets any late answer to an
    // older request arrive and be counted.
    QTest::qWait(50); // an answer to an overtaken request would have come by now
    EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front().source, path("hindi usfm"));
    EXPECT_EQ(answers.front().verses, 4);
    // The Hindi folder's two books were told as they were read.
    EXPECT_GE(reading.size(), 2) << reading.join(u',').toStdString();

    // The same source again with other names: the answer names the books anew.
    request.bookNames = QStringLiteral("de");
    // Same table and source, with only bookNames changed.
    inspector.inspect(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 30000));
    EXPECT_EQ(answers.back().namesFrom, QStringLiteral("de"));
    ASSERT_FALSE(answers.back().books.empty());
    EXPECT_EQ(answers.back().books.front().name, QStringLiteral("1. Mose"));

    // Chosen anew after it changed, it is read again.
    writeFile(path("hindi usfm/02-EXO.usfm"), "\\id EXO\n\\c 1\n\\p\n\\v 1 इस्राएल के पुत्रों के नाम ये हैं।\n"
                                              "\\v 2 रूबेन, शिमोन, लेवी और यहूदा।\n");
    // readAfresh comes before the inspect so that the changed folder is read again instead of
    // answered from the earlier reading.
    inspector.readAfresh();
    inspector.inspect(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 3; }, 30000));
    EXPECT_EQ(answers.back().verses, 5);
}

TEST(ImportWindowEdition, ASourcesLanguageFindsTheFirstEditionOfThatLanguage)
{
    const struct {
        const char* language;
        const char16_t* table; // nullptr: none
    } cases[] = {
        {"ar", u"bible_arab"},
        {"hi", u"bible_hindi"},
        {"id", u"bible"},
        {"ID", u"bible"},
        {"zh_Hans", u"bible_china"},
        {"zh-Hans", u"bible_china"},
        {"zh_Hant", u"bible_china"},
        {"pt-BR", u"bible_portugis"},
        {"he", u"bible_ibrani"},
        {"bo", u"bible_tibetan"},
        {"en", nullptr},
        {"", nullptr},
        {"x-unknown", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const int index = importwindow::editionForLanguage(QString::fromLatin1(c.language));
        if (!c.table) {
            EXPECT_EQ(index, -1);
            continue;
        }
        ASSERT_GE(index, 0);
        EXPECT_EQ(store::editionCatalogue[static_cast<std::size_t>(index)].table, QStringView(c.table));
    }
}

TEST_F(ImportWindowFlow, BookNamesFromASwordLocaleOrAFileAreShownAgainAndWritten)
{
    control<QLineEdit>("sourcePath")->setFocus();
    // Typing a path and pressing Return starts an inspection just as choosing a file does.
    QTest::keyClicks(control<QLineEdit>("sourcePath"), path("arab.osis.xml"));
    QTest::keyClick(control<QLineEdit>("sourcePath"), Qt::Key_Return);
    ASSERT_TRUE(inspected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return importButton()->isEnabled(); }, 10000)) << facts().toStdString();

    const std::optional<QStringList> german = import::swordBookNames(QStringLiteral("de"));
    ASSERT_TRUE(german.has_value());
    chooseBookNames(QStringLiteral("de"));
    // Changing the names re-inspects, and the facts then show the German name of the first book.
    ASSERT_TRUE(QTest::qWaitFor([&] { return facts().contains(german->front()); }, 30000)) << facts().toStdString();

    // A names file of 66 lines, in Hebrew.
    QByteArray names;
    // Line n names book n, so the source's Genesis takes the first line.
    for (int i = 1; i <= 66; ++i)
        names += "ספר " + QByteArray::number(i) + "\n";
    // A file name outside Latin script also goes through the prompt and the names box.
    const QString namesFile = path("שמות.txt");
    writeFile(namesFile, names);
    prompt_->willAccept(namesFile);
    QTest::mouseClick(control<QPushButton>("chooseNamesFile"), Qt::LeftButton);
    // The chosen file's path becomes the data of the names box's current item.
    EXPECT_EQ(control<QComboBox>("bookNames")->currentData().toString(), namesFile);
    // The facts show each verse as its book name followed by chapter:verse.
    ASSERT_TRUE(QTest::qWaitFor([&] { return facts().contains(QStringLiteral("ספר 1 1:1")); }, 30000))
        << facts().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return importButton()->isEnabled(); }, 10000));
    QTest::mouseClick(importButton(), Qt::LeftButton);
    ASSERT_TRUE(importEnded());
    const std::vector<Row> rows = readRows(database_, QStringLiteral("bible_arab"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::get<0>(rows[0]), QStringLiteral("ספר 1"));
}

TEST_F(ImportWindowFlow, AnUnreadableSourceShowsTheImportersMessageAndCannotBeImported)
{
    const struct {
        const char* name;
        QString source;
    } cases[] = {
        {"missing", path("no such folder")},
        {"not scripture", path("notes.txt")},
        {"no verses of the 66", path("empty usfm")},
    };
    // TOB is not one of the 66 books, so the folder holds no verse the importer keeps.
    writeFile(path("notes.txt"), "Catatan khotbah, bukan Alkitab.\n");
    QDir().mkpath(path("empty usfm"));
    writeFile(path("empty usfm/01-TOB.usfm"), "\\id TOB\n\\c 1\n\\p\n\\v 1 Kitab Tobit.\n");
    // The edition is chosen first, so only the source can keep the import button disabled.
    chooseEdition(u"bible");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window_->chooseSource(c.source);
        ASSERT_TRUE(inspected());
        QStringList messages;
        import::TableRequest request;
        request.table = QStringLiteral("bible");
        request.source = c.source;
        try {
            import::SourceReader reader([](const QString&, const QString&){});
            // The importer's own verdict for each case: the warnings it gives, or the text of the
            // exception it throws. Every one of them must appear in the facts.
            const import::SourceFacts found = import::inspectSource(reader, request);
            messages = found.warnings;
        } catch (const std::exception& e) {
            messages << QString::fromUtf8(e.what());
        }
        ASSERT_FALSE(messages.isEmpty());
        for (const QString& message : messages)
            EXPECT_TRUE(facts().contains(message)) << facts().toStdString();
        EXPECT_FALSE(importButton()->isEnabled());
    }
}

TEST_F(ImportWindowFlow, BatalOrEscapeStopsTheImportAndTheFileIsAsItWas)
{
    // The long source names "id", so bible is preselected and the bar's maximum is its eight
    // books.
    writeLongOsis(path("long.osis.xml"));
    window_->chooseSource(path("long.osis.xml"));
    ASSERT_TRUE(inspected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return importButton()->isEnabled(); }, 30000)) << facts().toStdString();
    ASSERT_EQ(control<QComboBox>("edition")->currentIndex(), editionIndex(u"bible"));
    EXPECT_EQ(control<QProgressBar>("importProgress")->maximum(), longBooks.size());
    const QByteArray before = fileHash(database_);

    const struct {
        const char* how;
        std::function<void()> stop;
    } ways[] = {
        {"Batal", [&] { QTest::mouseClick(control<QPushButton>("cancelImport"), Qt::LeftButton); }},
        {"Escape", [&] { QTest::keyClick(window_.get(), Qt::Key_Escape); }},
        {"closing the window", [&] { window_->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        boxes_.clear();
        QTest::mouseClick(importButton(), Qt::LeftButton);
        // True right after the click because the long source cannot be finished by then.
        ASSERT_TRUE(window_->importing());
        // Nothing else may be chosen meanwhile; only "Batal" is there to press.
        EXPECT_FALSE(importButton()->isEnabled());
        EXPECT_FALSE(control<QPushButton>("chooseFile")->isEnabled());
        EXPECT_FALSE(control<QComboBox>("edition")->isEnabled());
        EXPECT_TRUE(control<QPushButton>("cancelImport")->isEnabled());
        way.stop();
        ASSERT_TRUE(importEnded());
        EXPECT_TRUE(window_->isVisible());
        ASSERT_EQ(boxes_.boxes().size(), 1u);
        // The same box follows each of the three ways of stopping.
        EXPECT_EQ(boxes_.texts().front(), QStringLiteral("Impor dibatalkan.\nBerkas kitab suci tidak berubah."));
        EXPECT_EQ(fileHash(database_), before);
        // No rollback journal may be left beside the database after the stop.
        EXPECT_FALSE(QFileInfo::exists(database_ + QStringLiteral("-journal")));
    }

    // The stop is not left standing for the next import.
    boxes_.clear();
    QTest::mouseClick(importButton(), Qt::LeftButton);
    ASSERT_TRUE(importEnded());
    // A fourth import, with nothing stopping it, writes all 12000 verses, showing that the earlier
    // cancels did not carry over.
    EXPECT_EQ(readRows(database_, QStringLiteral("bible")).size(),
              static_cast<std::size_t>(longBooks.size() * longChapters * longVerses))
        << boxes_.texts().front().toStdString();
}

TEST_F(ImportWindowFlow, AFailureShowsTheImportersMessageAndWhatBecameOfTheFile)
{
    // A text file in place of the database, so SQLite refuses to open it as one.
    writeFile(database_, "Ini catatan, bukan berkas kitab suci.\n");
    const QByteArray before = fileHash(database_);
    window_->chooseSource(path("hindi usfm"));
    ASSERT_TRUE(inspected());
    chooseEdition(u"bible_hindi");
    ASSERT_TRUE(QTest::qWaitFor([&] { return importButton()->isEnabled(); }, 30000));
    QTest::mouseClick(importButton(), Qt::LeftButton);
    ASSERT_TRUE(importEnded());
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    const support::RecordingMessageBoxes::Box& box = boxes_.boxes().front();
    EXPECT_EQ(box.kind, support::RecordingMessageBoxes::Kind::Error);
    EXPECT_EQ(box.caption, QStringLiteral("Tambah terjemahan"));
    EXPECT_TRUE(box.text.contains(QStringLiteral("file is not a database"))) << box.text.toStdString();
    // The failure box ends with the statement that nothing was changed, and the hash confirms it.
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\n\nNothing was changed."))) << box.text.toStdString();
    EXPECT_EQ(fileHash(database_), before);
}

TEST_F(ImportWindowFlow, AFileHeldByARunningPustakoraAsksToCloseItAndIsLeftAlone)
{
    window_->chooseSource(path("hindi usfm"));
    ASSERT_TRUE(inspected());
    chooseEdition(u"bible_hindi");
    ASSERT_TRUE(QTest::qWaitFor([&] { return importButton()->isEnabled(); }, 30000));
    const QByteArray before = fileHash(database_);
    {
        // As a reading window holds it: locked from its first read until it closes.
        store::Connection reader(database_.toStdString(), store::LockingMode::Exclusive);
        store::Query query(reader);
        // "mula" matches the fixture's single row in bible.
        query.setStatement(store::verseSearchStatement("bible", store::PassageRequest{"mula", {}, {}, {}, {}}));
        query.open();
        ASSERT_EQ(query.recordCount(), 1);
        query.close();

        QTest::mouseClick(importButton(), Qt::LeftButton);
        ASSERT_TRUE(importEnded());
        ASSERT_EQ(boxes_.boxes().size(), 1u);
        const QString text = boxes_.texts().front();
        EXPECT_EQ(boxes_.boxes().front().kind, support::RecordingMessageBoxes::Kind::Error);
        EXPECT_TRUE(text.contains(QStringLiteral("Tutup Pustakora, lalu coba lagi."))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("Berkas kitab suci tidak berubah."))) << text.toStdString();
        // Only the fixture's old row remains; the import wrote nothing.
        EXPECT_EQ(readRows(database_, QStringLiteral("bible_hindi")).size(), 1u);
    }
    EXPECT_EQ(fileHash(database_), before);
    // Once Pustakora is closed, the same import goes through.
    boxes_.clear();
    // The reader has gone out of scope and its lock with it, so the same request now succeeds.
    QTest::mouseClick(importButton(), Qt::LeftButton);
    ASSERT_TRUE(importEnded());
    EXPECT_EQ(boxes_.boxes().front().kind, support::RecordingMessageBoxes::Kind::Plain)
        << boxes_.texts().front().toStdString();
    EXPECT_EQ(readRows(database_, QStringLiteral("bible_hindi")).size(), 4u);
}

TEST_F(ImportWindowFlow, TheFileDialogsAskForWhatTheImporterReadsAndACancelChangesNothing)
{
    prompt_->willCancel();
    QTest::mouseClick(control<QPushButton>("chooseFile"), Qt::LeftButton);
    ASSERT_EQ(prompt_->asked().size(), 1u);
    EXPECT_FALSE(prompt_->asked().front().folder);
    // The file prompt's filter must name every kind the importer reads, plus an all-files pattern.
    for (const char* pattern : {"*.zip", "*.xml", "*.usfm", "*.usx", "*.mybible", "*.bblx", "(*)"})
        EXPECT_TRUE(prompt_->asked().front().filter.contains(QString::fromLatin1(pattern))) << pattern;
    // A cancelled prompt leaves the source empty and starts no inspection.
    EXPECT_TRUE(control<QLineEdit>("sourcePath")->text().isEmpty());
    EXPECT_TRUE(facts().isEmpty());

    prompt_->willAccept(path("arab.osis.xml"));
    QTest::mouseClick(control<QPushButton>("chooseFile"), Qt::LeftButton);
    ASSERT_TRUE(inspected());
    EXPECT_TRUE(facts().contains(QStringLiteral("Bahasa: ar")));
    // A names file prompt given up keeps the names chosen.
    prompt_->willCancel();
    QTest::mouseClick(control<QPushButton>("chooseNamesFile"), Qt::LeftButton);
    // Index 0 is the names choice that was current before the prompt was given up.
    EXPECT_EQ(control<QComboBox>("bookNames")->currentIndex(), 0);
}

TEST_F(ImportWindowFlow, TheSwordModulesAreListedWithTheirLanguageAndDescription)
{
    QTreeWidget* modules = control<QTreeWidget>("swordModules");
    // One row per module given to the services, with name, language and description in columns 0
    // to 2.
    ASSERT_EQ(modules->topLevelItemCount(), 2);
    EXPECT_EQ(modules->topLevelItem(0)->text(0), QStringLiteral("UjiHindi"));
    EXPECT_EQ(modules->topLevelItem(0)->text(1), QStringLiteral("hi"));
    EXPECT_EQ(modules->topLevelItem(0)->text(2), QStringLiteral("पवित्र बाइबिल (uji)"));
    EXPECT_EQ(modules->topLevelItem(1)->text(2), QStringLiteral("الكتاب المقدس"));
    // Choosing one makes it the source; a module that is not installed says so as the importer does.
    modules->setCurrentItem(modules->topLevelItem(1));
    emit modules->itemActivated(modules->topLevelItem(1), 0);
    // Activating a module puts its name, not a path, into the source box.
    EXPECT_EQ(control<QLineEdit>("sourcePath")->text(), QStringLiteral("UjiArab"));
    ASSERT_TRUE(inspected());
    EXPECT_TRUE(facts().startsWith(u"Sumber ini tidak dapat dibaca")) << facts().toStdString();
}

TEST_F(ImportWindowFlow, EveryControlIsNamedAndReachedByKeyboardInOrder)
{
    // The expected Tab order; every control in it needs an accessible name.
    const std::vector<const char*> order{"sourcePath",  "chooseFile",   "chooseFolder", "swordModules",
                                         "foundFacts",  "edition",      "bookNames",    "chooseNamesFile",
                                         "startImport", "cancelImport", "closeWindow"};
    for (const char* name : order) {
        SCOPED_TRACE(name);
        const QWidget* widget = control<QWidget>(name);
        EXPECT_FALSE(widget->accessibleName().isEmpty());
    }
    EXPECT_FALSE(control<QWidget>("importProgress")->accessibleName().isEmpty());
    EXPECT_FALSE(control<QWidget>("progressBook")->accessibleDescription().isEmpty());
    // Every control that takes focus is in the list, in the order Tab walks.
    QWidget* widget = control<QWidget>(order.front());
    for (std::size_t i = 1; i < order.size(); ++i) {
        // Steps along the focus chain, skipping widgets that take no Tab focus, unnamed widgets
        // and widgets outside the window, so each step must land on the next name in order.
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus) || widget->objectName().isEmpty() || !window_->isAncestorOf(widget));
        EXPECT_EQ(widget->objectName().toStdString(), order[i]);
    }

    // Each caption and button has its own Alt letter, and each caption leads to its control.
    std::set<QChar> letters;
    for (QLabel* label : window_->findChildren<QLabel*>()) {
        // The letter after the first '&' is the Alt letter. A caption that has one needs a buddy,
        // and letters must be unique across captions and buttons regardless of case.
        const qsizetype amp = label->text().indexOf(u'&');
        if (amp < 0)
            continue;
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        EXPECT_TRUE(letters.insert(label->text().at(amp + 1).toLower()).second) << label->text().toStdString();
    }
    for (QPushButton* button : window_->findChildren<QPushButton*>()) {
        const qsizetype amp = button->text().indexOf(u'&');
        if (amp >= 0) {
            EXPECT_TRUE(letters.insert(button->text().at(amp + 1).toLower()).second) << button->text().toStdString();
        }
    }
    EXPECT_GE(letters.size(), 10u);

    // Escape closes the window when nothing runs.
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible());
}

} // namespace
