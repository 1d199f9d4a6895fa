// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <memory>
#include <string>
#include <vector>

#include "reading/ReadingWindow.h"

namespace platform {
class PageOpener;
}

namespace shell {

struct ShellServices {
    // What every reading window is given: message boxes, printer, save dialogs, title.
    reading::ReadingWindowServices windowServices;
    platform::PageOpener& pageOpener;
    std::string databasePath;
};

inline constexpr char16_t greeting[] = u"Telvoran LAB Kitab Suci Multi Bahasa V1.2.3.4.5.5.5, Enjoy :)";
inline constexpr char16_t farewell[] = u"Terima kasih :)";
inline constexpr char16_t menuItemCaption[] = u"TelvoranLAB Software";

// The program's frame: creates every reading window, greets, runs the main window's menu item
// and language chooser, and says farewell when the main window closes, which is the one way the
// program ends.
class ProgramShell final : public QObject {
    Q_OBJECT

public:
    explicit ProgramShell(ShellServices services);
    ~ProgramShell() override;

    // Creates the main window (greeting the user meanwhile, before anything is visible, and
    // before its controls, menu and chooser are built), then every language window hidden in
    // class-number order, then shows the main window.
    void start();

    // A window by its instance name ("Form1", "Form3" ... "Form27"), or nullptr.
    reading::ReadingWindow* window(QStringView instanceName) const;
    reading::ReadingWindow* mainWindow() const { return windows_.empty() ? nullptr : windows_.front().get(); }

    // The greeting box, as the main window is made.
    void greet();
    // The farewell box and the two pages opened as the program ends.
    void sayFarewell();
    // The menu item: opens the three project pages.
    void openProjectPages();
    // The chooser button: confirms the chosen language and shows its window.
    void showChosenLanguage();

signals:
    // The main window has closed and the farewell is done: the program ends. Sent once per run.
    void ended();

private:
    // The main window's close step: the farewell and the end, once per run however many close
    // requests arrive (the close box, Alt+F4, a second request while the farewell is up, the
    // desktop session ending).
    void mainWindowClosed();
    void buildMenu();
    void buildChooser();

    enum class Stage { Running, Closing, Ended };
    Stage stage_ = Stage::Running;

    ShellServices services_;
    std::vector<std::unique_ptr<reading::ReadingWindow>> windows_;
};

} // namespace shell
