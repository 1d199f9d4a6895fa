// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "importwindow/ImportJob.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace importwindow {

// For a scripture file only root may write: runs the installed pustakora-import through polkit's
// pkexec (the window itself never runs as root). The importer reports on its standard output
// (--progress-lines) and is cancelled through its standard input, since a process of another
// user cannot be signalled.
class PkexecImportJob : public ImportJob {
    Q_OBJECT
public:
    // The system's pkexec and the installed importer, the program polkit's policy names.
    explicit PkexecImportJob(QObject* parent = nullptr);
    // Absolute paths; tests stand a script in for pkexec.
    PkexecImportJob(const QString& pkexecProgram, const QString& importerProgram, QObject* parent = nullptr);
    ~PkexecImportJob() override;

    // The SWORD modules the window listed. A module of the user's own is found by the importer
    // only through its folder: pkexec runs it as root, with root's home and no SWORD_PATH.
    void setSwordModules(std::vector<import::ModuleInfo> modules);

    // Does nothing while an import runs.
    void start(const QString& database, const import::TableRequest& request) override;
    void cancel() override;

    // What pkexec is given: the importer, then the request as its command line takes it. pkexec
    // runs it in root's home folder, so names of files are made absolute, and a module of the
    // user's own is named as FOLDER/MODULE.
    QStringList pkexecArguments(const QString& database, const import::TableRequest& request) const;

private:
    struct Ending {
        enum class Kind { Finished, Failed, Cancelled } kind;
        QString message;
        QString outcome;
    };

    void readProgress();
    void end(int exitCode, QProcess::ExitStatus exitStatus);
    void endWithoutStart();
    Ending endingWithoutWord(int exitCode, QProcess::ExitStatus exitStatus) const;

    QString pkexecProgram_;
    QString importerProgram_;
    std::vector<import::ModuleInfo> swordModules_;
    ImportSummary summary_;
    std::optional<Ending> ending_; // what the importer's last line said
    QString errorText_;            // the importer's or pkexec's standard error
    bool cancelRequested_ = false;
    // Last: destroyed first, after the destructor has let the import end.
    QProcess process_;
};

} // namespace importwindow
