// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// pustakora-import run as the import window runs it through pkexec: --progress-lines on its
// standard output, a cancel on its standard input. Without the option it says what it always
// said, and the end of its input is no cancel.

#include "ImportRunner.h"

#include "support/TempDir.h"

#include "store/EditionCatalogue.h"
#include "store/EditionSchema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The importer with pipes on its standard input and output, as a parent program holds it; its
// standard error goes to a file. Lines are read only when asked for, so a test decides how far
// the importer may get: once the pipe is full, it waits in its next line.
class ParentedImport {
public:
    ParentedImport(const QStringList& arguments, const std::string& errorFile, const std::string& folder = {},
                   int pipeBytes = 0)
    {
        std::vector<std::string> words{PUSTAKORA_IMPORT_PROGRAM};
        for (const QString& argument : arguments)
            words.push_back(argument.toStdString());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipes");
        if (pipeBytes > 0 && fcntl(out[1], F_SETPIPE_SZ, pipeBytes) < 0)
            throw std::runtime_error("cannot size the pipe");
        pid_ = fork();
        if (pid_ < 0)
            throw std::runtime_error("cannot fork");
        if (pid_ == 0) {
            // As a fresh program starts, not with this test's ignored SIGPIPE.
            signal(SIGPIPE, SIG_DFL);
            const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (err < 0 || dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || dup2(err, 2) < 0
                || (!folder.empty() && chdir(folder.c_str()) != 0))
                _exit(120);
            execv(argv[0], argv.data());
            _exit(121);
        }
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }

    ~ParentedImport()
    {
        closeInput();
        closeOutput();
        if (!waited_) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    ParentedImport(const ParentedImport&) = delete;
    ParentedImport& operator=(const ParentedImport&) = delete;

    // The next line without its line feed; nothing once the importer's output has ended.
    std::optional<QString> readLine()
    {
        while (true) {
            const size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                const QString line = QString::fromUtf8(pending_.data(), qsizetype(end));
                pending_.erase(0, end + 1);
                return line;
            }
            // Small reads: what stays in the pipe is what holds the importer back.
            char buffer[256];
            const ssize_t n = read(output_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return std::nullopt;
            pending_.append(buffer, size_t(n));
        }
    }

    QStringList readRemainingLines()
    {
        QStringList lines;
        while (const std::optional<QString> line = readLine())
            lines << *line;
        return lines;
    }

    void send(const char* text) { ASSERT_EQ(write(input_, text, strlen(text)), ssize_t(strlen(text))); }

    void closeOutput()
    {
        if (output_ >= 0)
            close(output_);
        output_ = -1;
    }

    void closeInput()
    {
        if (input_ >= 0)
            close(input_);
        input_ = -1;
    }

    // The threads the importer runs now, from /proc.
    qsizetype threads() const
    {
        return QDir(QStringLiteral("/proc/%1/task").arg(pid_)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    }

    bool running()
    {
        int status = 0;
        return !waited_ && waitpid(pid_, &status, WNOHANG) == 0;
    }

    // The exit status; -1 when a signal ended it.
    int wait()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
    bool waited_ = false;
};

void exec(const std::string& database, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

QString readText(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A Zefania Bible of `books` books from Genesis on, `verses` verses each in one chapter, with a
// psalm-title verse 0 in the first.
QByteArray zefania(int books, int verses)
{
    QByteArray xml = "<XMLBIBLE>";
    for (int b = 1; b <= books; ++b) {
        xml += "<BIBLEBOOK bnumber=\"" + QByteArray::number(b) + "\"><CHAPTER cnumber=\"1\">";
        if (b == 1)
            xml += "<VERS vnumber=\"0\">Judul</VERS>";
        for (int v = 1; v <= verses; ++v)
            xml += "<VERS vnumber=\"" + QByteArray::number(v) + "\">Ayat " + QByteArray::number(v) + " kitab "
                   + QByteArray::number(b) + ".</VERS>";
        xml += "</CHAPTER></BIBLEBOOK>";
    }
    return xml + "</XMLBIBLE>";
}

// 66 names, one a line: the first two given, the others "<stem> N".
QByteArray bookNames(const QString& first, const QString& second, const QString& stem)
{
    QByteArray names = first.toUtf8() + '\n' + second.toUtf8() + '\n';
    for (int n = 3; n <= 66; ++n)
        names += (stem + QLatin1Char(' ') + QString::number(n)).toUtf8() + '\n';
    return names;
}

class ImportProgressLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A write to an importer that has ended is then an error, not the end of the test.
        oldPipeHandler_ = std::signal(SIGPIPE, SIG_IGN);
        database_ = dir_.file("holybible test.db");
        exec(database_, store::createEditionTableSql("bible")
                            + "; INSERT INTO bible VALUES ('Kejadian', 1, 1, 'Pada mulanya'), ('Kejadian', 1, 2, 'Bumi');"
                            + store::createEditionTableSql("bible_hindi"));
        // Two books: Genesis with verse 0 left out, and Exodus, both with one verse.
        writeFile(dir_.file("two.xml"), "<XMLBIBLE><BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"1\"><VERS vnumber=\"0\">"
                                        "Judul</VERS><VERS vnumber=\"1\">Pada mulanya.</VERS><VERS vnumber=\"2\">Bumi."
                                        "</VERS></CHAPTER></BIBLEBOOK><BIBLEBOOK bnumber=\"2\"><CHAPTER cnumber=\"1\">"
                                        "<VERS vnumber=\"1\">Inilah nama-nama.</VERS></CHAPTER></BIBLEBOOK></XMLBIBLE>");
        writeFile(dir_.file("indonesian.txt"),
                  bookNames(QStringLiteral("Kejadian"), QStringLiteral("Keluaran"), QStringLiteral("Kitab")));
        writeFile(dir_.file("hebrew.txt"),
                  bookNames(QStringLiteral("בראשית"), QStringLiteral("שמות"), QStringLiteral("ספר")));
    }

    void TearDown() override { std::signal(SIGPIPE, oldPipeHandler_); }

public:
    QString path(const char* name) const { return QString::fromStdString(dir_.file(name)); }
    QString db() const { return QString::fromStdString(database_); }
    QString verseZeroNote() const
    {
        return QStringLiteral("note\t%1: 1 verse 0 text(s) left out (a chapter's title before its first verse)")
            .arg(path("two.xml"));
    }
    // The line that says reading the source `file` reached `book`.
    QString readingLine(const char* file, const char* book) const
    {
        return QStringLiteral("reading\t%1\t%2").arg(path(file), QString::fromUtf8(book));
    }

protected:
    TempDir dir_;
    std::string database_;
    void (*oldPipeHandler_)(int) = nullptr;
};

struct LinesCase {
    const char* name;
    std::function<QStringList(const ImportProgressLines&)> arguments;
    std::function<QStringList(const ImportProgressLines&)> lines;
    int exitCode;
};

const LinesCase linesCases[] = {
    {"one table, names in Devanagari and a name holding a tab and a backslash",
     [](const ImportProgressLines& t) {
         return QStringList{"--progress-lines",
                            "--book",
                            "1",
                            QStringLiteral("उत्पत्ति"),
                            "--book",
                            "2",
                            QStringLiteral("निर्गमन\t\\"),
                            "--book-names",
                            t.path("indonesian.txt"),
                            t.db(),
                            "bible_hindi",
                            t.path("two.xml")};
     },
     [](const ImportProgressLines& t) {
         // Each book is read before it is written; the verse 0 note is said once its table is.
         return QStringList{t.readingLine("two.xml", "Genesis"),
                            t.readingLine("two.xml", "Exodus"),
                            QStringLiteral("book\t1\tbible_hindi\tउत्पत्ति"),
                            QStringLiteral("book\t2\tbible_hindi\tनिर्गमन\\t\\\\"),
                            t.verseZeroNote(),
                            QStringLiteral("finished\t3\t2\t2")};
     },
     0},
    {"two tables of a mapping file, the books counted through the run",
     [](const ImportProgressLines& t) {
         writeFile(t.path("two.map").toStdString(), "bible --book-names indonesian.txt two.xml\n"
                                                    "bible_ibrani --book-names hebrew.txt two.xml\n");
         return QStringList{"--progress-lines", "--map", t.path("two.map"), t.db()};
     },
     [](const ImportProgressLines& t) {
         // The source both lines name is read once.
         return QStringList{t.readingLine("two.xml", "Genesis"),
                            t.readingLine("two.xml", "Exodus"),
                            QStringLiteral("book\t1\tbible\tKejadian"),
                            QStringLiteral("book\t2\tbible\tKeluaran"),
                            t.verseZeroNote(),
                            QStringLiteral("book\t3\tbible_ibrani\tבראשית"),
                            QStringLiteral("book\t4\tbible_ibrani\tשמות"),
                            t.verseZeroNote(),
                            QStringLiteral("finished\t6\t4\t4")};
     },
     0},
    {"a source that is not there",
     [](const ImportProgressLines& t) {
         return QStringList{"--progress-lines", t.db(), "bible", t.path("nothing.xml")};
     },
     [](const ImportProgressLines& t) {
         return QStringList{QStringLiteral("failed\tno SWORD module, file or folder named %1 (pustakora-import --list "
                                           "shows the installed modules)\tNothing was changed.")
                                .arg(t.path("nothing.xml"))};
     },
     1},
    {"a verse outside the 66 books refused",
     [](const ImportProgressLines& t) {
         writeFile(t.path("tobit.xml").toStdString(),
                   "<XMLBIBLE><BIBLEBOOK bnumber=\"99\" bname=\"Kitab Asing\"><CHAPTER cnumber=\"1\"><VERS vnumber=\"1\">"
                   "Ayat.</VERS></CHAPTER></BIBLEBOOK></XMLBIBLE>");
         return QStringList{"--progress-lines", "--book-names", t.path("indonesian.txt"), t.db(), "bible",
                            t.path("tobit.xml")};
     },
     [](const ImportProgressLines& t) {
         const ImportResult plain
             = runImport({"--book-names", t.path("indonesian.txt"), t.db(), "bible", t.path("tobit.xml")});
         const QString message = plain.err.section(QLatin1Char('\n'), 0, 0).mid(int(strlen("pustakora-import: ")));
         return QStringList{t.readingLine("tobit.xml", "Kitab Asing"),
                            QStringLiteral("failed\t%1\tNothing was changed.").arg(message)};
     },
     1},
};

TEST_F(ImportProgressLines, AnImportSaysEachBookNoteAndItsEndOnALineOfItsOwn)
{
    for (const LinesCase& c : linesCases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = fileHash(database_);
        const QStringList arguments = c.arguments(*this);
        ParentedImport import(arguments, dir_.file("stderr.txt"));
        // Standard input stays open until the importer has ended: its end would be a cancel.
        const QStringList lines = import.readRemainingLines();
        EXPECT_EQ(import.wait(), c.exitCode) << readText(dir_.file("stderr.txt")).toStdString();
        EXPECT_EQ(lines, c.lines(*this));
        if (c.exitCode != 0) {
            EXPECT_EQ(fileHash(database_), before);
        }
    }
    EXPECT_EQ(readRows(database_, "bible_hindi").size(), 3u);
    EXPECT_EQ(std::get<0>(readRows(database_, "bible_ibrani").back()), "שמות");
}

TEST_F(ImportProgressLines, FailuresSayOnStandardErrorWhatTheyAlwaysSaid)
{
    for (const QStringList& arguments :
         {QStringList{db(), "bible", path("nothing.xml")}, QStringList{db(), "bible_nowhere", path("two.xml")}}) {
        const ImportResult plain = runImport(arguments);
        ParentedImport parented(QStringList{"--progress-lines"} + arguments, dir_.file("stderr.txt"));
        const QStringList lines = parented.readRemainingLines();
        EXPECT_EQ(parented.wait(), plain.exitCode);
        EXPECT_EQ(readText(dir_.file("stderr.txt")), plain.err);
        EXPECT_TRUE(plain.out.isEmpty()) << plain.out.toStdString();
        // A wrong command line is refused before the option is known to be there.
        EXPECT_EQ(lines.size(), plain.exitCode == 2 ? 0 : 1) << lines.join('\n').toStdString();
    }
}

TEST_F(ImportProgressLines, WithoutTheOptionTheOutputIsAsBeforeAndTheEndOfInputIsNoCancel)
{
    ParentedImport import({"--book-names", path("indonesian.txt"), db(), "bible", path("two.xml")}, dir_.file("stderr.txt"));
    import.closeInput();
    const QStringList lines = import.readRemainingLines();
    EXPECT_EQ(import.wait(), 0);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^pustakora-import: wrote bible to %1: 3 rows, 2 books, 2 chapters in "
                                                  "\\d+\\.\\d s$")
                                       .arg(QRegularExpression::escape(db())))
                    .match(lines.front())
                    .hasMatch())
        << lines.front().toStdString();
    EXPECT_EQ(readText(dir_.file("stderr.txt")),
              QStringLiteral("pustakora-import: note: %1: 1 verse 0 text(s) left out (a chapter's title before its first "
                             "verse)\n")
                  .arg(path("two.xml")));
    EXPECT_EQ(std::get<0>(readRows(database_, "bible").back()), "Keluaran");
}

TEST_F(ImportProgressLines, TheOptionIsTheRunsAndANameAfterTheEndOfOptionsIsAName)
{
    // Run in the temporary folder, so the scripture file is called "--progress-lines" there.
    ParentedImport import(
        {"--progress-lines", "--book-names", path("indonesian.txt"), "--", "--progress-lines", "bible", path("two.xml")},
        dir_.file("stderr.txt"), dir_.path());
    const QStringList lines = import.readRemainingLines();
    EXPECT_EQ(import.wait(), 0) << readText(dir_.file("stderr.txt")).toStdString();
    EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("finished\t3\t2\t2"));
    EXPECT_EQ(readRows(dir_.file("--progress-lines"), "bible").size(), 3u);

    const ImportResult help = runImport({"--help"});
    EXPECT_TRUE(help.out.contains(QLatin1String("\n  --progress-lines          For a program that runs this one")))
        << help.out.toStdString();

    for (const QStringList& arguments :
         {QStringList{"--list", "--progress-lines"}, QStringList{"--progress-lines", "--inspect", path("two.xml")}}) {
        const ImportResult result = runImport(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, QStringLiteral("pustakora-import: --progress-lines goes with an import, not with --list or "
                                             "--inspect\nTry pustakora-import --help.\n"));
    }
}

// A cancel half-way through a run of all 26 edition tables. The importer's output pipe holds one
// page, far less than the run's lines, so it cannot get to its commit before the test reads on:
// the test reads on only once the watcher of standard input has raised the flag and ended.
void cancelHalfWay(const std::function<void(ParentedImport&)>& cancel, const TempDir& dir, const std::string& database)
{
    writeFile(dir.file("all.xml"), zefania(66, 2));
    QByteArray map;
    for (const store::Edition& edition : store::editionCatalogue)
        map += edition.table.toString().toUtf8() + " --book-names indonesian.txt all.xml\n";
    writeFile(dir.file("all.map"), map);
    const QByteArray before = fileHash(database);

    ParentedImport import(
        {"--progress-lines", "--map", QString::fromStdString(dir.file("all.map")), QString::fromStdString(database)},
        dir.file("stderr.txt"), {}, 4096);
    std::optional<QString> line;
    while ((line = import.readLine()) && !line->startsWith(QLatin1String("book\t")))
        ;
    ASSERT_EQ(line, QStringLiteral("book\t1\tbible\tKejadian"));
    // The first table is being written: its old rows are only in the journal now.
    ASSERT_TRUE(QFile::exists(QString::fromStdString(database + "-journal")));
    ASSERT_EQ(import.threads(), 2) << "the importer and its watcher of standard input";

    cancel(import);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (import.threads() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The watcher has ended: it heard the cancel. On a busy machine the run may have reached the
    // cancel before it filled the pipe and ended already; either way it ends cancelled.
    ASSERT_LE(import.threads(), 1);

    const QStringList rest = import.readRemainingLines();
    EXPECT_EQ(import.wait(), 130);
    ASSERT_FALSE(rest.isEmpty());
    EXPECT_EQ(rest.back(), QStringLiteral("cancelled\tNothing was changed."));
    EXPECT_FALSE(rest.join('\n').contains(QLatin1String("finished"))) << rest.join('\n').toStdString();
    EXPECT_TRUE(
        readText(dir.file("stderr.txt")).endsWith(QLatin1String("pustakora-import: interrupted; nothing was changed.\n")))
        << readText(dir.file("stderr.txt")).toStdString();
    EXPECT_EQ(fileHash(database), before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(database + "-journal")));
}

TEST_F(ImportProgressLines, ALineCancelHalfWayThroughLeavesTheFileAsItWas)
{
    cancelHalfWay([](ParentedImport& import) { import.send("cancel\n"); }, dir_, database_);
}

TEST_F(ImportProgressLines, TheEndOfInputHalfWayThroughLeavesTheFileAsItWas)
{
    cancelHalfWay([](ParentedImport& import) { import.closeInput(); }, dir_, database_);
}

TEST_F(ImportProgressLines, AParentThatStopsReadingDoesNotEndTheImportHalfWay)
{
    writeFile(dir_.file("all.xml"), zefania(66, 2));
    QByteArray map;
    for (const store::Edition& edition : store::editionCatalogue)
        map += edition.table.toString().toUtf8() + " --book-names indonesian.txt all.xml\n";
    writeFile(dir_.file("all.map"), map);
    ParentedImport import({"--progress-lines", "--map", path("all.map"), db()}, dir_.file("stderr.txt"), {}, 4096);
    std::optional<QString> line;
    while ((line = import.readLine()) && !line->startsWith(QLatin1String("book\t")))
        ;
    ASSERT_TRUE(line.has_value());
    // The importer waits in a write to a full pipe, which fails once nobody can read it. Its
    // input is still open: the parent has not cancelled.
    import.closeOutput();
    EXPECT_EQ(import.wait(), 0) << readText(dir_.file("stderr.txt")).toStdString();
    EXPECT_EQ(readRows(database_, "bible_hungaria").size(), 132u);
    EXPECT_FALSE(QFile::exists(db() + QStringLiteral("-journal")));
}

TEST_F(ImportProgressLines, OtherLinesOnInputAreNoCancel)
{
    writeFile(dir_.file("all.xml"), zefania(66, 20));
    ParentedImport import({"--progress-lines", "--book-names", path("indonesian.txt"), db(), "bible", path("all.xml")},
                          dir_.file("stderr.txt"));
    // At once: the watcher reads them long before the import of 66 books is done.
    import.send("\n\tcancel\ncancelled\nCancel\ncancel now\n");
    const QStringList lines = import.readRemainingLines();
    EXPECT_EQ(import.wait(), 0) << readText(dir_.file("stderr.txt")).toStdString();
    EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("finished\t1320\t66\t66"));
}

} // namespace
