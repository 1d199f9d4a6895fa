// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/TableRequest.h"
#include "import/sources/SourceFacts.h"
#include "import/sources/SwordSource.h"
#include "importwindow/ImportJob.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace platform {
class MessageBoxes;
class OpenPathPrompt;
}

namespace importwindow {

class SourceInspector;

// What the window needs from outside, so that tests can give it stand-ins.
struct ImportWindowServices {
    platform::MessageBoxes& messageBoxes;
    std::function<std::unique_ptr<platform::OpenPathPrompt>(QWidget* window)> makeOpenPrompt;
    std::function<std::unique_ptr<ImportJob>(const QString& database, QObject* parent)> makeJob;
    std::vector<import::ModuleInfo> swordModules; // the installed SWORD Bible modules
    QStringList swordLocales;                     // SWORD's locales, for the book names
};

// "Tambah terjemahan": choose a source, see what it holds, choose the edition it fills and its
// book names, and import it into the scripture file, all through the importer's own run.
class ImportWindow : public QDialog {
    Q_OBJECT
public:
    ImportWindow(ImportWindowServices services, QString database, QWidget* parent = nullptr);
    ~ImportWindow() override;

    // A file, folder, zip or SWORD module name: shown and inspected.
    void chooseSource(const QString& source);
    bool importing() const { return job_ != nullptr; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void chooseSourceFile();
    void chooseSourceFolder();
    void chooseNamesFile();
    void moduleChosen();
    void editionChosen();
    void inspectAgain();
    void showFacts(const import::SourceFacts& facts);
    void showUnreadable(const QString& message);
    void startImport();
    void cancelImport();
    void readingBook(const QString& book);
    void bookStarted(int index, const QString& bookName);
    void importFinished(const ImportSummary& summary);
    void importFailed(const QString& message, const QString& outcome);
    void importCancelled(const QString& outcome);
    void endImport();
    void updateControls();
    import::TableRequest currentRequest() const;
    QString chosenEditionName() const;

    ImportWindowServices services_;
    QString database_;
    std::unique_ptr<platform::OpenPathPrompt> openPrompt_;
    SourceInspector* inspector_ = nullptr;
    std::unique_ptr<ImportJob> job_;
    bool bookWritten_ = false; // the running import has begun writing
    bool cancelling_ = false;  // the running import was asked to stop

    QString source_;
    std::optional<import::SourceFacts> facts_; // of the current request, once inspected
    bool editionFromLanguagePending_ = false;  // a new source may still choose the edition

    QLineEdit* sourceInput_ = nullptr;
    QPushButton* fileButton_ = nullptr;
    QPushButton* folderButton_ = nullptr;
    QTreeWidget* moduleList_ = nullptr;
    QPlainTextEdit* factsView_ = nullptr;
    QComboBox* editionInput_ = nullptr;
    QComboBox* bookNamesInput_ = nullptr;
    QPushButton* namesFileButton_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* progressBook_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

// The window's caption, also the caption of its message boxes.
QString importWindowTitle();

// The edition a source's language asks for: the catalogue's first edition of that language, or
// of its main language ("zh" for "zh_Hant", "pt" for "pt-BR"); -1 when none has it.
int editionForLanguage(const QString& language);

} // namespace importwindow
