// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Pustakora: a multi-language Bible reader.
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtPageOpener.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtSaveFilePrompt.h"
#include "pustakora/BuildConfig.h"
#include "shell/ApplicationIcon.h"
#include "shell/ApplicationTitle.h"
#include "shell/ProgramShell.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.telvoranlab.Pustakora"));
    // Every window, message box and dialog takes the application icon from here.
    QApplication::setWindowIcon(shell::applicationIcon());
    // Only the main window's close ends the program, after its farewell.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::QtMessageBoxes messageBoxes;
    platform::QtPageOpener pageOpener;
    platform::QtPrinter printer;
    const reading::ReadingWindowServices windowServices{
        messageBoxes, printer, [](QWidget* window) { return std::make_unique<platform::QtSaveFilePrompt>(window); },
        shell::applicationTitle(QCoreApplication::applicationFilePath())};
    shell::ProgramShell shell({windowServices, pageOpener, pustakora::databasePath});
    // exit, not quit: quit would first ask every window to close again, which would run their
    // close steps; the windows simply go with the program.
    QObject::connect(&shell, &shell::ProgramShell::ended, &app, [] { QCoreApplication::exit(0); });
    shell.start();
    return QApplication::exec();
}
