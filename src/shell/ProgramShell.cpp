// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/ProgramShell.h"

#include "platform/MessageBoxes.h"
#include "platform/PageOpener.h"
#include "shell/LanguageChooser.h"
#include "shell/WebPages.h"
#include "reading/ReadingWindow.h"
#include "reading/ReadingWindowTable.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>

namespace shell {

ProgramShell::ProgramShell(ShellServices services) : services_(std::move(services)) {}

ProgramShell::~ProgramShell()
{
    // Language windows are children of the main window: they go first.
    while (windows_.size() > 1)
        windows_.pop_back();
    // Only the main window is left by now, so it is destroyed after every window it parents.
    windows_.clear();
}

void ProgramShell::start()
{
    const reading::ReadingWindowServices& windowServices = services_.windowServices;
    // rows.front() becomes the main window; every later row becomes a language window, in the
    // table's order.
    const auto rows = reading::readingWindowTable();

    // The greeting comes as the main window is made, but needs none of its controls, menu or
    // chooser: they are built once it is answered, so that it shows as soon as it can. Nothing
    // is visible meanwhile, so no one can tell.
    windows_.push_back(std::make_unique<reading::ReadingWindow>(rows.front(), windowServices, services_.databasePath,
                                                                nullptr, reading::ReadingWindow::ContentsLater{}));
    // Every close request of the main window reaches mainWindowClosed, which acts only on the
    // first.
    connect(mainWindow(), &reading::ReadingWindow::closeRequested, this, &ProgramShell::mainWindowClosed);
    greet();
    // The contents come after the greeting, and the menu and chooser are then set on the main
    // window.
    mainWindow()->buildContents();
    buildMenu();
    buildChooser();

    // Language windows get the main window as parent and stay hidden until the chooser shows one.
    for (const auto& row : rows.subspan(1))
        windows_.push_back(
            std::make_unique<reading::ReadingWindow>(row, windowServices, services_.databasePath, mainWindow()));
    mainWindow()->show();
}

reading::ReadingWindow* ProgramShell::window(QStringView instanceName) const
{
    // A linear search in creation order, so the main window is checked first; a name no row has
    // gives nullptr.
    for (const auto& w : windows_)
        if (w->row().instanceName == instanceName)
            return w.get();
    return nullptr;
}

void ProgramShell::greet()
{
    services_.windowServices.messageBoxes.information(QString::fromUtf16(greeting));
}

void ProgramShell::sayFarewell()
{
    // The farewell box comes first, then the channel page and then the store page.
    services_.windowServices.messageBoxes.information(QString::fromUtf16(farewell));
    services_.pageOpener.open(QString::fromLatin1(webPages::channel));
    services_.pageOpener.open(QString::fromLatin1(webPages::store));
}

void ProgramShell::openProjectPages()
{
    services_.pageOpener.open(QString::fromLatin1(webPages::repository));
    services_.pageOpener.open(QString::fromLatin1(webPages::channel));
    services_.pageOpener.open(QString::fromLatin1(webPages::projectFiles));
}

void ProgramShell::showChosenLanguage()
{
    // buildChooser leaves the index at -1, so a press before any entry is picked takes the
    // no-language branch.
    const int index = mainWindow()->languageChooser()->currentIndex();
    const auto entries = chooserEntries();
    // Any index outside the entries, -1 included, gets the plain box with the program's title
    // instead of a confirmation.
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        services_.windowServices.messageBoxes.plain(services_.windowServices.applicationTitle,
                                                    QString::fromUtf16(noLanguageChosen));
        return;
    }
    const ChooserEntry& entry = entries[static_cast<std::size_t>(index)];
    services_.windowServices.messageBoxes.information(entry.message);
    // The main window's own edition has an empty instance name, so after its confirmation no
    // window is shown.
    if (reading::ReadingWindow* target = window(entry.instanceName)) {
        // show, raise and activate together bring forward a window that is hidden or behind
        // others.
        target->show();
        target->raise();
        target->activateWindow();
    }
}

void ProgramShell::mainWindowClosed()
{
    // Closing is set before the farewell, so a request arriving while its box is up returns here
    // and the farewell runs once.
    if (stage_ != Stage::Running)
        return;
    stage_ = Stage::Closing;
    sayFarewell();
    // Ended is set before the signal, so any later request is ignored as well.
    stage_ = Stage::Ended;
    emit ended();
}

void ProgramShell::buildMenu()
{
    auto* menuBar = new QMenuBar;
    QAction* item = menuBar->addAction(QString::fromUtf16(menuItemCaption));
    item->setObjectName(QStringLiteral("TelvoranLABSoftware1"));
    connect(item, &QAction::triggered, this, [this] { openProjectPages(); });
    mainWindow()->setMenuBar(menuBar);
}

void ProgramShell::buildChooser()
{
    QComboBox* list = mainWindow()->languageChooser();
    // Editable so the prompt can stand in the edit field while no entry is chosen.
    list->setEditable(true);
    // Typing must not add entries: the action depends only on the fixed list.
    list->setInsertPolicy(QComboBox::NoInsert);
    for (const ChooserEntry& entry : chooserEntries())
        list->addItem(entry.text);
    // Setting the index to -1 clears the edit text, so the prompt is written after it.
    list->setCurrentIndex(-1);
    list->setEditText(QString::fromUtf16(chooserPrompt));
    // Only the button acts; picking an entry in the list by itself does nothing.
    connect(mainWindow()->chooserButton(), &QPushButton::clicked, this, [this] { showChosenLanguage(); });
}

} // namespace shell
