// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The real save dialog, driven the way a user would: look at it while it is shown, then accept
// or cancel it; answer its replace question.
#include "platform/qt/QtSaveFilePrompt.h"
#include "support/QtPrint.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace {

// Runs action on the modal widget of type T as soon as it shows (checked every 10 ms, from the
// event loop of whatever dialog is running then).
template <typename T>
void whenShown(std::function<void(T*)> action, int triesLeft = 500)
{
    QTimer::singleShot(10, [action = std::move(action), triesLeft]() mutable {
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget()); widget && widget->isVisible()) {
            action(widget);
        } else if (triesLeft > 0) {
            whenShown<T>(std::move(action), triesLeft - 1);
        } else {
            ADD_FAILURE() << "expected dialog never showed";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
        }
    });
}

// What the dialog's own Save button does (accept() is a protected slot of QFileDialog).
void acceptDialog(QFileDialog* dialog)
{
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}

// A folder of the test's own.
struct Folder {
    TempDir dir;
    QString path(const QString& name = QString()) const { return QString::fromStdString(dir.path()) + u'/' + name; }
};

// Qt opens a new file dialog where the last one in the process was left, so each test moves
// the dialog to its own folder first, as the user would.
void goTo(QFileDialog* dialog, const Folder& folder)
{
    dialog->setDirectory(folder.path());
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absoluteDir().canonicalPath();
}

platform::SaveFileRequest request(const QString& name)
{
    platform::SaveFileRequest r;
    r.title = QStringLiteral("TelvoranLAB Bible SaveFile");
    r.fileName = name;
    return r;
}

} // namespace

TEST(QtSaveFilePrompt, ShowsTheSettingsAndAddsTheSuffixOnAccept)
{
    Folder folder;
    platform::QtSaveFilePrompt prompt;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("TelvoranLAB Bible SaveFile"));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("txt"));
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(dialog->isSizeGripEnabled());
        EXPECT_LE(dialog->nameFilters().size(), 1) << "no file-type filter of our own";
        goTo(dialog, folder);
        acceptDialog(dialog);
    });
    const std::optional<QString> path = prompt.askSavePath(request(QStringLiteral("Kejadian pasal 1 ayat 1-5")));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(folderOf(*path), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(QFileInfo(*path).fileName(), QStringLiteral("Kejadian pasal 1 ayat 1-5.txt"));
}

TEST(QtSaveFilePrompt, CancelGivesNothing)
{
    platform::QtSaveFilePrompt prompt;
    whenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(prompt.askSavePath(request(QStringLiteral("Kejadian pasal 1 ayat 1-5"))), std::nullopt);
}

TEST(QtSaveFilePrompt, AsksBeforeReplacingAnExistingFile)
{
    Folder folder;
    const QString existing = folder.path(QStringLiteral("Kejadian pasal 1 ayat 1-5.txt"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    platform::QtSaveFilePrompt prompt;
    int questions = 0;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        goTo(dialog, folder);
        // "No" keeps the dialog open; "Yes" accepts it.
        whenShown<QMessageBox>([&](QMessageBox* box) {
            ++questions;
            box->button(QMessageBox::No)->click();
        });
        acceptDialog(dialog);
        EXPECT_EQ(questions, 1);
        EXPECT_TRUE(dialog->isVisible());
        whenShown<QMessageBox>([&](QMessageBox* box) {
            ++questions;
            box->button(QMessageBox::Yes)->click();
        });
        acceptDialog(dialog);
    });
    const std::optional<QString> path = prompt.askSavePath(request(QStringLiteral("Kejadian pasal 1 ayat 1-5")));
    EXPECT_EQ(questions, 2);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(QFileInfo(*path).canonicalFilePath(), QFileInfo(existing).canonicalFilePath());
}

TEST(QtSaveFilePrompt, KeepsTheFolderLastChosenAndTakesTheNewName)
{
    Folder chosen;
    platform::QtSaveFilePrompt prompt;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        goTo(dialog, chosen);
        acceptDialog(dialog);
    });
    ASSERT_TRUE(prompt.askSavePath(request(QStringLiteral("Kejadian pasal 1 ayat 1-5"))).has_value());

    // The working folder changing in between does not move the dialog.
    Folder elsewhere;
    const QString oldWorkingFolder = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    whenShown<QFileDialog>([&](QFileDialog* dialog) { acceptDialog(dialog); });
    const std::optional<QString> path = prompt.askSavePath(request(QStringLiteral("Keluaran pasal 2 ayat 3-4")));
    QDir::setCurrent(oldWorkingFolder);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(folderOf(*path), QDir(chosen.path()).canonicalPath());
    EXPECT_EQ(QFileInfo(*path).fileName(), QStringLiteral("Keluaran pasal 2 ayat 3-4.txt"));
}
