// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/posix/PkexecImportJob.h"

#include "import/cli/ProgressLines.h"

#include <QDir>
#include <QFileInfo>

namespace importwindow {

namespace {

const QString nothingChanged = QStringLiteral("Nothing was changed.");

// pkexec's own exits: the importer never ran.
constexpr int pkexecDismissed = 126;
constexpr int pkexecRefused = 127;

const QString dismissedMessage = QStringLiteral("Autentikasi dibatalkan, jadi terjemahan tidak ditambahkan.");
const QString refusedMessage
    = QStringLiteral("Pustakora tidak diizinkan menulis berkas kitab suci milik sistem: autentikasi gagal, atau tidak "
                     "ada agen autentikasi polkit yang berjalan.");
const QString noPkexecMessage
    = QStringLiteral("%1 tidak dapat dijalankan, jadi berkas kitab suci milik sistem tidak dapat ditulis (paket "
                     "polkit memasang pkexec).");
const QString unexplainedEndMessage = QStringLiteral("Pengimpor berhenti tanpa mengatakan hasilnya (%1).");
// The importer died without a word: SQLite's journal keeps the file whole either way.
const QString unknownOutcome
    = QStringLiteral("The importer ended without saying how; the file holds either its old tables or the new ones, "
                     "never a mix.");
// A wrong command line is refused before anything is opened.
constexpr int importerWrongCommandLine = 2;

// A file's name as it reads from any folder; a name that is no file (a SWORD module, a locale)
// as it is.
QString absoluteIfFile(const QString& name)
{
    const QFileInfo file(name);
    return file.exists() ? file.absoluteFilePath() : name;
}

// The distribution's SWORD folders (/usr/share/sword, /usr/local/share/sword), which the importer
// finds as root as every user does. Any other (~/.sword, SWORD_PATH, a removable disk) is named to
// the importer by its folder.
bool isSystemFolder(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    const QString where = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    return where.startsWith(QLatin1String("/usr/"));
}

QString withDetail(const QString& message, const QString& detail)
{
    const QString trimmed = detail.trimmed();
    return trimmed.isEmpty() ? message : message + QLatin1Char('\n') + trimmed;
}

} // namespace

PkexecImportJob::PkexecImportJob(QObject* parent)
    : PkexecImportJob(QStringLiteral("/usr/bin/pkexec"), QStringLiteral(PUSTAKORA_INSTALLED_IMPORTER), parent)
{
}

PkexecImportJob::PkexecImportJob(const QString& pkexecProgram, const QString& importerProgram, QObject* parent)
    : ImportJob(parent), pkexecProgram_(pkexecProgram), importerProgram_(importerProgram), process_(this)
{
    // pkexec puts the program in root's home folder; here too, so nothing depends on where the
    // window was started.
    process_.setWorkingDirectory(QStringLiteral("/"));
    connect(&process_, &QProcess::readyReadStandardOutput, this, &PkexecImportJob::readProgress);
    connect(&process_, &QProcess::readyReadStandardError, this,
            [this] { errorText_ += QString::fromUtf8(process_.readAllStandardError()); });
    connect(&process_, &QProcess::finished, this, &PkexecImportJob::end);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start has no finished() after it.
        if (error == QProcess::FailedToStart)
            endWithoutStart();
    });
}

PkexecImportJob::~PkexecImportJob()
{
    // Nobody hears the end any more. The import still ends as a cancel: rolled back, not cut
    // off half-way by a closed pipe.
    process_.disconnect(this);
    if (process_.state() != QProcess::NotRunning) {
        cancel();
        process_.waitForFinished(30000);
    }
}

void PkexecImportJob::setSwordModules(std::vector<import::ModuleInfo> modules)
{
    swordModules_ = std::move(modules);
}

QStringList PkexecImportJob::pkexecArguments(const QString& database, const import::TableRequest& request) const
{
    QStringList arguments{importerProgram_, QStringLiteral("--progress-lines")};
    if (!request.bookNames.isEmpty())
        arguments << QStringLiteral("--book-names") << absoluteIfFile(request.bookNames);
    for (const auto& [book, name] : request.bookOverrides)
        arguments << QStringLiteral("--book") << QString::number(book) << name;
    if (request.anyTable)
        arguments << QStringLiteral("--any-table");
    if (request.allBooks)
        arguments << QStringLiteral("--all-books");
    // After "--" a name that begins with "--" is still a name.
    // The module the window listed and read, not one of the same name root may find elsewhere.
    QString source = absoluteIfFile(request.source);
    if (!QFileInfo::exists(request.source))
        for (const import::ModuleInfo& module : swordModules_)
            if (module.name == request.source && !module.folder.isEmpty() && !isSystemFolder(module.folder))
                source = QDir(QFileInfo(module.folder).absoluteFilePath()).filePath(module.name);
    arguments << QStringLiteral("--") << QFileInfo(database).absoluteFilePath() << request.table << source;
    return arguments;
}

void PkexecImportJob::start(const QString& database, const import::TableRequest& request)
{
    if (process_.state() != QProcess::NotRunning)
        return;
    summary_ = ImportSummary();
    ending_.reset();
    errorText_.clear();
    cancelRequested_ = false;
    // A list of arguments, no shell: nothing in a name can become a command.
    process_.start(pkexecProgram_, pkexecArguments(database, request));
}

void PkexecImportJob::cancel()
{
    if (process_.state() == QProcess::NotRunning || cancelRequested_)
        return;
    cancelRequested_ = true;
    // Read at once by the importer, or by the importer pkexec starts once the user has
    // authenticated, which then stops before it writes anything.
    process_.write("cancel\n");
    process_.closeWriteChannel();
}

void PkexecImportJob::readProgress()
{
    while (process_.canReadLine()) {
        QString line = QString::fromUtf8(process_.readLine());
        line.chop(1);
        const std::optional<import::ProgressEvent> event = import::parseProgressLine(line);
        if (!event)
            continue;
        switch (event->kind) {
        case import::ProgressEvent::Kind::Reading:
            emit readingBook(event->text);
            break;
        case import::ProgressEvent::Kind::Book:
            emit bookStarted(event->book - 1, event->text);
            break;
        case import::ProgressEvent::Kind::Note:
            summary_.notes << event->text;
            break;
        case import::ProgressEvent::Kind::Finished:
            summary_.rows = event->totals.rows;
            summary_.books = event->totals.books;
            summary_.chapters = event->totals.chapters;
            ending_ = Ending{Ending::Kind::Finished, {}, {}};
            break;
        case import::ProgressEvent::Kind::Failed:
            ending_ = Ending{Ending::Kind::Failed, event->text, event->outcome};
            break;
        case import::ProgressEvent::Kind::Cancelled:
            ending_ = Ending{Ending::Kind::Cancelled, {}, event->outcome};
            break;
        }
    }
}

PkexecImportJob::Ending PkexecImportJob::endingWithoutWord(int exitCode, QProcess::ExitStatus exitStatus) const
{
    if (exitStatus == QProcess::NormalExit && (exitCode == pkexecDismissed || exitCode == pkexecRefused)) {
        if (cancelRequested_)
            return {Ending::Kind::Cancelled, {}, nothingChanged};
        if (exitCode == pkexecDismissed)
            return {Ending::Kind::Failed, dismissedMessage, nothingChanged};
        // pkexec says which: not authorised, no agent, no such program.
        return {Ending::Kind::Failed, withDetail(refusedMessage, errorText_), nothingChanged};
    }
    const QString how = exitStatus == QProcess::NormalExit ? QStringLiteral("kode keluar %1").arg(exitCode)
                                                           : QStringLiteral("terhenti paksa");
    const bool untouched = exitStatus == QProcess::NormalExit && exitCode == importerWrongCommandLine;
    return {Ending::Kind::Failed, withDetail(unexplainedEndMessage.arg(how), errorText_),
            untouched ? nothingChanged : unknownOutcome};
}

void PkexecImportJob::end(int exitCode, QProcess::ExitStatus exitStatus)
{
    readProgress();
    errorText_ += QString::fromUtf8(process_.readAllStandardError());
    // "finished" counts only from an importer that then ended well.
    if (ending_ && ending_->kind == Ending::Kind::Finished && (exitStatus != QProcess::NormalExit || exitCode != 0))
        ending_.reset();
    const Ending ending = ending_ ? *ending_ : endingWithoutWord(exitCode, exitStatus);
    switch (ending.kind) {
    case Ending::Kind::Finished:
        emit finished(summary_);
        break;
    case Ending::Kind::Failed:
        emit failed(ending.message, ending.outcome);
        break;
    case Ending::Kind::Cancelled:
        emit cancelled(ending.outcome);
        break;
    }
}

void PkexecImportJob::endWithoutStart()
{
    if (cancelRequested_)
        emit cancelled(nothingChanged);
    else
        emit failed(withDetail(noPkexecMessage.arg(pkexecProgram_), process_.errorString()), nothingChanged);
}

} // namespace importwindow
