// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The import through pkexec, with a script standing in for pkexec: the real importer runs as
// this user, and pkexec's own outcomes (a dismissed dialog, a refusal, no pkexec at all) are
// played by scripts that end as pkexec ends.

#include "importwindow/posix/PkexecImportJob.h"

#include "ImportRunner.h"

#include "support/TempDir.h"

#include "store/EditionCatalogue.h"
#include "store/EditionSchema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

using importwindow::ImportSummary;
using importwindow::PkexecImportJob;

const QString nothingChanged = QStringLiteral("Nothing was changed.");

// How one start() ended, and what was heard on the way.
struct JobRun {
    std::vector<std::pair<int, QString>> books;
    QStringList heard; // "reading BOOK" and "writing BOOK", in the order they came
    int endings = 0;
    std::optional<ImportSummary> summary;
    std::optional<std::pair<QString, QString>> failure; // message, outcome
    std::optional<QString> cancelOutcome;
};

// Starts the job and runs the event loop until it ends; `onBook` may act on the job as the
// window would.
JobRun runJob(PkexecImportJob& job, const QString& database, const import::TableRequest& request,
              const std::function<void(int index)>& onBook = {}, const std::function<void()>& afterStart = {})
{
    JobRun run;
    QEventLoop loop;
    QObject context;
    auto ended = [&] {
        ++run.endings;
        loop.quit();
    };
    QObject::connect(&job, &PkexecImportJob::readingBook, &context,
                     [&](const QString& name) { run.heard << QStringLiteral("reading ") + name; });
    QObject::connect(&job, &PkexecImportJob::bookStarted, &context, [&](int index, const QString& name) {
        run.books.emplace_back(index, name);
        run.heard << QStringLiteral("writing ") + name;
        if (onBook)
            onBook(index);
    });
    QObject::connect(&job, &PkexecImportJob::finished, &context, [&](const ImportSummary& summary) {
        run.summary = summary;
        ended();
    });
    QObject::connect(&job, &PkexecImportJob::failed, &context, [&](const QString& message, const QString& outcome) {
        run.failure = {message, outcome};
        ended();
    });
    QObject::connect(&job, &PkexecImportJob::cancelled, &context, [&](const QString& outcome) {
        run.cancelOutcome = outcome;
        ended();
    });
    // Against a hang only: every run here ends in seconds.
    QTimer::singleShot(60000, &context, [&] { loop.quit(); });
    job.start(database, request);
    if (afterStart)
        afterStart();
    if (run.endings == 0)
        loop.exec();
    // A second end would be delivered by now.
    QCoreApplication::processEvents();
    return run;
}

void exec(const std::string& database, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

QString script(const TempDir& dir, const char* name, const QByteArray& body)
{
    const std::string path = dir.file(name);
    writeFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
    return QString::fromStdString(path);
}

// Stands in for pkexec: keeps its arguments beside itself and runs the program as this user,
// as pkexec runs it: the program's absolute path, a clean environment, root's home folder (here /).
const QByteArray pkexecAsThisUser = R"sh(case "$1" in /*) ;; *) echo "pkexec: not an absolute path: $1" >&2; exit 127 ;; esac
printf '%s\0' "$@" > "$0.arguments"
cd /
exec env -i PATH=/usr/bin:/bin "$@"
)sh";

// The same, but holding the importer back: its lines pass through a FIFO, and after the first
// book the rest wait until a cancel has reached the importer (its watcher of standard input has
// ended) or the importer has ended. With more than a FIFO's 64 KiB of lines still to come, the
// importer cannot get to its commit before the cancel does.
const QByteArray pkexecHoldingBack = R"sh(case "$1" in /*) ;; *) exit 127 ;; esac
lines="$0.lines"
rm -f "$lines" && mkfifo "$lines" || exit 127
exec 3<&0
(cd / && exec env -i PATH=/usr/bin:/bin "$@" <&3 3<&- >"$lines") &
importer=$!
exec 3<&-
{
    while IFS= read -r line; do
        printf '%s\n' "$line"
        case "$line" in book*) break ;; esac
    done
    while [ "$(ls /proc/$importer/task 2>/dev/null | wc -l)" -gt 1 ]; do sleep 0.01; done
    cat
} <"$lines"
wait $importer
)sh";

QStringList recordedArguments(const QString& pkexec)
{
    QFile file(pkexec + QStringLiteral(".arguments"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words = QString::fromUtf8(file.readAll()).split(QLatin1Char('\0'));
    words.removeLast(); // after the last terminator
    return words;
}

// 66 names, one a line.
QByteArray bookNames(const QString& stem)
{
    QByteArray names;
    for (int n = 1; n <= 66; ++n)
        names += (stem + QLatin1Char(' ') + QString::number(n)).toUtf8() + '\n';
    return names;
}

// A Zefania Bible of `books` books, `verses` verses each in one chapter, with a psalm-title
// verse 0 in the first.
QByteArray zefania(int books, int verses)
{
    QByteArray xml = "<XMLBIBLE>";
    for (int b = 1; b <= books; ++b) {
        xml += "<BIBLEBOOK bnumber=\"" + QByteArray::number(b) + "\"><CHAPTER cnumber=\"1\">";
        if (b == 1)
            xml += "<VERS vnumber=\"0\">Judul</VERS>";
        for (int v = 1; v <= verses; ++v)
            xml += "<VERS vnumber=\"" + QByteArray::number(v) + "\">Ayat " + QByteArray::number(v) + ".</VERS>";
        xml += "</CHAPTER></BIBLEBOOK>";
    }
    return xml + "</XMLBIBLE>";
}

class PkexecImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = dir_.file("holybible test.db");
        exec(database_, store::createEditionTableSql("bible")
                            + "; INSERT INTO bible VALUES ('Kejadian', 1, 1, 'Pada mulanya'), ('Kejadian', 1, 2, 'Bumi');");
        pkexec_ = script(dir_, "pkexec", pkexecAsThisUser);
        writeFile(dir_.file("names.txt"), bookNames(QStringLiteral("Kitab")));
    }

    QString path(const char* name) const { return QString::fromStdString(dir_.file(name)); }
    QString db() const { return QString::fromStdString(database_); }
    TempDir dir_;
    std::string database_;
    QString pkexec_;
};

TEST_F(PkexecImport, AnImportSaysItsBooksAndEndsWithItsCountsAndNotes)
{
    // Names a shell would act on, and paths relative to the folder the window was started in:
    // pkexec runs the importer elsewhere.
    const QByteArray source = zefania(2, 1);
    writeFile(dir_.file("Alkitab; touch dirusak $(touch dirusak) 'kutip'.xml"), source);
    import::TableRequest request;
    request.table = QStringLiteral("bible_hindi");
    request.source = QStringLiteral("Alkitab; touch dirusak $(touch dirusak) 'kutip'.xml");
    request.bookNames = QStringLiteral("names.txt");
    request.bookOverrides = {{1, QStringLiteral("उत्पत्ति")}, {2, QStringLiteral("出埃及记\t\\")}};
    const QString startedIn = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir_.path())));
    PkexecImportJob job(pkexec_, QStringLiteral(PUSTAKORA_IMPORT_PROGRAM));
    const JobRun run = runJob(job, QStringLiteral("holybible test.db"), request);
    QDir::setCurrent(startedIn);

    ASSERT_EQ(run.endings, 1);
    ASSERT_TRUE(run.summary.has_value()) << (run.failure ? run.failure->first.toStdString() : "cancelled");
    EXPECT_EQ(run.books,
              (std::vector<std::pair<int, QString>>{{0, QStringLiteral("उत्पत्ति")}, {1, QStringLiteral("出埃及记\t\\")}}));
    EXPECT_EQ(run.summary->rows, 2);
    EXPECT_EQ(run.summary->books, 2);
    EXPECT_EQ(run.summary->chapters, 2);
    EXPECT_EQ(run.summary->notes,
              QStringList{QStringLiteral("%1: 1 verse 0 text(s) left out (a chapter's title before its first verse)")
                              .arg(path("Alkitab; touch dirusak $(touch dirusak) 'kutip'.xml"))});
    EXPECT_EQ(recordedArguments(pkexec_),
              (QStringList{QStringLiteral(PUSTAKORA_IMPORT_PROGRAM), "--progress-lines", "--book-names", path("names.txt"),
                           "--book", "1", QStringLiteral("उत्पत्ति"), "--book", "2", QStringLiteral("出埃及记\t\\"), "--",
                           db(), "bible_hindi", path("Alkitab; touch dirusak $(touch dirusak) 'kutip'.xml")}));
    EXPECT_EQ(std::get<0>(readRows(database_, "bible_hindi").back()), "出埃及记\t\\");
    EXPECT_FALSE(QFile::exists(path("dirusak")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/dirusak")));
}

TEST_F(PkexecImport, TheRequestsOptionsReachTheImporterAsItsCommandLineTakesThem)
{
    PkexecImportJob job(pkexec_, QStringLiteral("/usr/bin/pustakora-import"));
    import::TableRequest request;
    request.table = QStringLiteral("terjemahan_saya");
    request.source = QStringLiteral("--KJV"); // a module's name, not a file: left as it is
    request.bookNames = QStringLiteral("zh_Hant");
    request.anyTable = true;
    request.allBooks = true;
    EXPECT_EQ(job.pkexecArguments(QStringLiteral("/usr/share/pustakora/data/holybible.db"), request),
              (QStringList{"/usr/bin/pustakora-import", "--progress-lines", "--book-names", "zh_Hant", "--any-table",
                           "--all-books", "--", "/usr/share/pustakora/data/holybible.db", "terjemahan_saya", "--KJV"}));
}

TEST_F(PkexecImport, AModuleOfTheUsersOwnReachesTheImporterRunAsRootThroughItsFolder)
{
    // A module in the user's own SWORD folder, which the importer pkexec runs (no SWORD_PATH,
    // root's home) does not find by name.
    const std::string osis = dir_.file("hindi.osis.xml");
    writeFile(osis, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osis "
                    "xmlns=\"http://www.bibletechnologies.net/2003/OSIS/namespace\"><osisText osisIDWork=\"UjiHindi\" "
                    "xml:lang=\"hi\"><header><work osisWork=\"UjiHindi\"/></header><div type=\"book\" osisID=\"Gen\">"
                    "<chapter osisID=\"Gen.1\"><verse osisID=\"Gen.1.1\">आदि में परमेश्वर ने आकाश और पृथ्वी की "
                    "सृष्टि की।</verse></chapter></div></osisText></osis>\n");
    const std::string problem
        = makeSwordModule(dir_.file("user sword"), osis, "UjiHindi", "SourceType=OSIS\nEncoding=UTF-8\nLang=hi\n");
    ASSERT_TRUE(problem.empty()) << problem;
    const QString userFolder = path("user sword");
    const std::vector<import::ModuleInfo> listed{
        {QStringLiteral("UjiHindi"), QStringLiteral("hi"), QStringLiteral("Uji"), userFolder},
        // The distribution's folder: found by the importer as root as by anyone.
        {QStringLiteral("SistemKJV"), QStringLiteral("en"), QStringLiteral("KJV"), QStringLiteral("/usr/share/sword")},
    };
    import::TableRequest request;
    request.table = QStringLiteral("bible_hindi");
    request.bookNames = path("names.txt");

    struct ArgumentCase {
        const char* name;
        QString source;
        QString given; // the SOURCE the importer is given
    };
    const ArgumentCase cases[] = {
        {"the user's module, by its folder", QStringLiteral("UjiHindi"), userFolder + QStringLiteral("/UjiHindi")},
        {"a module of the system's folders, by its name", QStringLiteral("SistemKJV"), QStringLiteral("SistemKJV")},
        {"a module the window did not list, as it is", QStringLiteral("LainLagi"), QStringLiteral("LainLagi")},
    };
    PkexecImportJob job(pkexec_, QStringLiteral(PUSTAKORA_IMPORT_PROGRAM));
    job.setSwordModules(listed);
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        request.source = c.source;
        EXPECT_EQ(job.pkexecArguments(db(), request).constLast(), c.given);
    }

    // Without the window's list it is not found: the fault the folder mends.
    const QByteArray before = fileHash(database_);
    request.source = QStringLiteral("UjiHindi");
    PkexecImportJob unlisted(pkexec_, QStringLiteral(PUSTAKORA_IMPORT_PROGRAM));
    const JobRun lost = runJob(unlisted, db(), request);
    ASSERT_TRUE(lost.failure.has_value());
    EXPECT_TRUE(lost.failure->first.contains(QLatin1String("no SWORD module, file or folder named UjiHindi")))
        << lost.failure->first.toStdString();
    EXPECT_EQ(fileHash(database_), before);

    const JobRun run = runJob(job, db(), request);
    ASSERT_EQ(run.endings, 1);
    ASSERT_TRUE(run.summary.has_value()) << (run.failure ? run.failure->first.toStdString() : "cancelled");
    EXPECT_EQ(recordedArguments(pkexec_).constLast(), userFolder + QStringLiteral("/UjiHindi"));
    // The book was heard being read before it was written (SWORD goes on through the books its
    // versification has, empty here).
    EXPECT_EQ(run.heard.mid(0, 2).join(u'|'), QStringLiteral("reading Genesis|writing Kitab 1"));
    EXPECT_EQ(run.heard.filter(QRegularExpression(QStringLiteral("^writing "))), QStringList{"writing Kitab 1"});
    EXPECT_EQ(readRows(database_, "bible_hindi"),
              (std::vector<Row>{{"Kitab 1", 1, 1, "आदि में परमेश्वर ने आकाश और पृथ्वी की सृष्टि की।"}}));
}

TEST_F(PkexecImport, TheImportersFailureIsItsOwnMessageAndTheFileIsAsItWas)
{
    const QByteArray before = fileHash(database_);
    PkexecImportJob job(pkexec_, QStringLiteral(PUSTAKORA_IMPORT_PROGRAM));
    import::TableRequest request;
    request.table = QStringLiteral("bible");
    request.source = path("tidak-ada.xml");
    const JobRun run = runJob(job, db(), request);
    ASSERT_EQ(run.endings, 1);
    ASSERT_TRUE(run.failure.has_value());
    const ImportResult direct = runImport({db(), "bible", path("tidak-ada.xml")});
    EXPECT_EQ(QStringLiteral("pustakora-import: %1\n%2\n").arg(run.failure->first, run.failure->second), direct.err);
    EXPECT_EQ(run.failure->second, nothingChanged);
    EXPECT_EQ(fileHash(database_), before);

    // The same job runs again, and hears nothing of the run before.
    writeFile(dir_.file("ada.xml"), zefania(3, 2));
    request.source = path("ada.xml");
    request.bookNames = path("names.txt");
    const JobRun again = runJob(job, db(), request);
    ASSERT_EQ(again.endings, 1);
    ASSERT_TRUE(again.summary.has_value());
    EXPECT_EQ(again.books.size(), 3u);
    EXPECT_EQ(again.summary->rows, 6);
    EXPECT_EQ(again.summary->notes.size(), 1);
}

// An import of 66 books under names of some 1,800 bytes each, through the pkexec that holds
// the importer back after its first book until the cancel has reached it.
class PkexecImportCancel : public PkexecImport {
protected:
    void SetUp() override
    {
        PkexecImport::SetUp();
        writeFile(dir_.file("all.xml"), zefania(66, 3));
        writeFile(dir_.file("long-names.txt"), bookNames(QString(600, QChar(0x0915))));
        request_.table = QStringLiteral("bible");
        request_.source = path("all.xml");
        request_.bookNames = path("long-names.txt");
        holdingBack_ = script(dir_, "pkexec-holding-back", pkexecHoldingBack);
    }

    import::TableRequest request_;
    QString holdingBack_;
};

TEST_F(PkexecImportCancel, ACancelFromTheWindowLeavesTheFileAsItWas)
{
    const QByteArray before = fileHash(database_);
    PkexecImportJob job(holdingBack_, QStringLiteral(PUSTAKORA_IMPORT_PROGRAM));
    const JobRun run = runJob(job, db(), request_, [&](int) { job.cancel(); });
    ASSERT_EQ(run.endings, 1);
    ASSERT_TRUE(run.cancelOutcome.has_value());
    EXPECT_EQ(*run.cancelOutcome, nothingChanged);
    EXPECT_LT(run.books.size(), 66u);
    EXPECT_EQ(fileHash(database_), before);
    EXPECT_FALSE(QFile::exists(db() + QStringLiteral("-journal")));
}

TEST_F(PkexecImportCancel, AJobDestroyedHalfWayLetsTheImportRollBack)
{
    const QByteArray before = fileHash(database_);
    QPointer<PkexecImportJob> job = new PkexecImportJob(holdingBack_, QStringLiteral(PUSTAKORA_IMPORT_PROGRAM));
    QEventLoop loop;
    QObject::connect(job, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(job, &PkexecImportJob::bookStarted, job, [&] { job->deleteLater(); });
    job->start(db(), request_);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(job.isNull());
    EXPECT_EQ(fileHash(database_), before);
    EXPECT_FALSE(QFile::exists(db() + QStringLiteral("-journal")));
}

// pkexec's own ends, which the importer never reached, and ends nobody explained.
struct PkexecEnd {
    const char* name;
    const char* scriptBody; // nullptr: no pkexec at that path
    bool cancelAtOnce;
    bool cancelled;
    QString message;
    QString outcome;
};

const QString unknownOutcome = QStringLiteral(
    "The importer ended without saying how; the file holds either its old tables or the new ones, never a mix.");

const PkexecEnd pkexecEnds[] = {
    {"the authentication dialog dismissed",
     "echo 'Error executing command as another user: Request dismissed' >&2\nexit 126\n", false, false,
     QStringLiteral("Autentikasi dibatalkan, jadi terjemahan tidak ditambahkan."), nothingChanged},
    {"not authorised",
     "printf 'Error executing command as another user: Not authorized\\n\\nThis incident has been reported.\\n' >&2\n"
     "exit 127\n",
     false, false,
     QStringLiteral("Pustakora tidak diizinkan menulis berkas kitab suci milik sistem: autentikasi gagal, atau tidak "
                    "ada agen autentikasi polkit yang berjalan.\nError executing command as another user: Not "
                    "authorized\n\nThis incident has been reported."),
     nothingChanged},
    // The dialog waits; the cancel must arrive as one line "cancel" and the end of input, and
    // the user then dismisses the dialog.
    {"cancelled while the dialog waits",
     "IFS= read -r line || exit 3\n[ \"$line\" = cancel ] || exit 4\nif IFS= read -r more; then exit 5; fi\nexit 126\n",
     true, true, QString(), nothingChanged},
    {"no pkexec", nullptr, false, false,
     QStringLiteral("%1 tidak dapat dijalankan, jadi berkas kitab suci milik sistem tidak dapat ditulis (paket polkit "
                    "memasang pkexec).\n"),
     nothingChanged},
    {"killed", "kill -9 $$\n", false, false,
     QStringLiteral("Pengimpor berhenti tanpa mengatakan hasilnya (terhenti paksa)."), unknownOutcome},
    {"an end without a word", "echo 'bukan baris kemajuan'\necho 'rusak' >&2\nexit 5\n", false, false,
     QStringLiteral("Pengimpor berhenti tanpa mengatakan hasilnya (kode keluar 5).\nrusak"), unknownOutcome},
    {"the importer's wrong command line", "echo 'pustakora-import: expected TABLE SOURCE' >&2\nexit 2\n", false, false,
     QStringLiteral("Pengimpor berhenti tanpa mengatakan hasilnya (kode keluar 2).\npustakora-import: expected "
                    "TABLE SOURCE"),
     nothingChanged},
};

TEST_F(PkexecImport, PkexecsOwnEndsAreSaidInIndonesianAndNothingWasChanged)
{
    import::TableRequest request;
    request.table = QStringLiteral("bible");
    request.source = path("tidak-dibaca.xml");
    for (const PkexecEnd& c : pkexecEnds) {
        SCOPED_TRACE(c.name);
        const QByteArray before = fileHash(database_);
        const QString program = c.scriptBody ? script(dir_, "pkexec-stand-in", c.scriptBody) : path("no/pkexec");
        PkexecImportJob job(program, QStringLiteral(PUSTAKORA_IMPORT_PROGRAM));
        const JobRun run = runJob(job, db(), request, {}, [&] {
            if (c.cancelAtOnce)
                job.cancel();
        });
        ASSERT_EQ(run.endings, 1);
        EXPECT_TRUE(run.books.empty());
        if (c.cancelled) {
            ASSERT_TRUE(run.cancelOutcome.has_value());
            EXPECT_EQ(*run.cancelOutcome, c.outcome);
        } else {
            ASSERT_TRUE(run.failure.has_value());
            if (c.scriptBody)
                EXPECT_EQ(run.failure->first, c.message);
            else // then Qt's own words for why
                EXPECT_TRUE(run.failure->first.startsWith(c.message.arg(program))) << run.failure->first.toStdString();
            EXPECT_EQ(run.failure->second, c.outcome);
        }
        EXPECT_EQ(fileHash(database_), before);
    }
}

} // namespace
