// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// pustakora-import-window: the window that adds a translation to Pustakora's scripture file.
#include "import/SwordLocales.h"
#include "import/sources/SwordFolders.h"
#include "import/sources/SwordSource.h"
#include "importwindow/CommandLineReply.h"
#include "importwindow/ImportJob.h"
#include "importwindow/ImportWindow.h"
#include "importwindow/WindowArguments.h"
#include "importwindow/WorkerThreads.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtOpenPathPrompt.h"
#include "pustakora/BuildConfig.h"

#include <QApplication>
#include <QIcon>

#include <cstring>

int main(int argc, char* argv[])
{
    importwindow::prepareWorkerThreads();
    // --help is answered without a display.
    const QString defaultDatabase = QString::fromUtf8(pustakora::databasePath);
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            importwindow::replyOnCommandLine(importwindow::ReplyKind::Help, importwindow::windowHelpText(defaultDatabase));
            return 0;
        }

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.telvoranlab.Pustakora.Import"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/pustakora-48.png"));
    icon.addFile(QStringLiteral(":/icons/pustakora-128.png"));
    icon.addFile(QStringLiteral(":/icons/pustakora-256.png"));
    QApplication::setWindowIcon(icon);
    // Qt's own reading of the command line: without its own options, every character of a path kept.
    const importwindow::WindowArguments arguments
        = importwindow::parseWindowArguments(QCoreApplication::arguments().mid(1), defaultDatabase);
    if (!arguments.error.isEmpty()) {
        importwindow::replyOnCommandLine(
            importwindow::ReplyKind::Error,
            QStringLiteral("pustakora-import-window: %1\nLihat pustakora-import-window --help.\n").arg(arguments.error));
        return 2;
    }

    import::findSwordFolders();
    platform::QtMessageBoxes messageBoxes;
    importwindow::ImportWindowServices services{
        messageBoxes,
        [](QWidget* window) { return std::make_unique<platform::QtOpenPathPrompt>(window); },
        {},
        import::SwordSource().bibleModules(),
        import::swordLocaleNames(),
    };
    // The job hears where each listed module was found.
    services.makeJob = [modules = services.swordModules](const QString& database, QObject* parent) {
        return importwindow::makeImportJob(database, modules, parent);
    };
    importwindow::ImportWindow window(std::move(services), arguments.database);
    // Closed, by its close box, "Tutup" or Escape, the window is done: so is the program.
    QObject::connect(&window, &QDialog::finished, &app, [] { QCoreApplication::exit(0); });
    window.show();
    if (!arguments.source.isEmpty())
        window.chooseSource(arguments.source);
    return QApplication::exec();
}
