// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/ImportWindow.h"

#include "import/EditionWriter.h"
#include "importwindow/SourceInspector.h"
#include "platform/MessageBoxes.h"
#include "platform/OpenPathPrompt.h"
#include "store/EditionCatalogue.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace importwindow {

namespace {

// What the importer says when a failed or cancelled run left the file as it was.
const QString nothingChanged = QStringLiteral("Nothing was changed.");

// The job reports outcomes in English. Only the importer's exact "Nothing was changed." sentence
// is replaced by a local one; any other outcome, such as what was left beside the file, is shown
// as the importer words it.
QString outcomeText(const QString& outcome)
{
    return outcome == nothingChanged ? QStringLiteral("Berkas kitab suci tidak berubah.") : outcome;
}

// Keeps what comes before the first '_', then before the first '-', and lowercases it. So
// "zh_Hant" gives "zh", "pt-BR" gives "pt" and "EN" gives "en"; a tag with neither separator comes
// back whole, lowercased.
QString primaryLanguage(const QString& language)
{
    return language.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
}

// Builds the facts view's text, one line per item: the summary counts, the first verse only when
// the source gave one, where the names came from, then one indented line per book and one per
// warning. An empty language shows a placeholder instead of a blank.
QString describeFacts(const import::SourceFacts& facts)
{
    QStringList lines;
    lines << QStringLiteral("Format: %1").arg(facts.format);
    lines << QStringLiteral("Bahasa: %1").arg(facts.language.isEmpty() ? QStringLiteral("(tidak disebut)") : facts.language);
    lines << QStringLiteral("Kitab: %1").arg(facts.books.size());
    lines << QStringLiteral("Pasal: %1").arg(facts.chapters);
    lines << QStringLiteral("Ayat: %1").arg(facts.verses);
    if (!facts.firstReference.isEmpty())
        lines << QStringLiteral("Ayat pertama: %1  %2").arg(facts.firstReference, facts.firstText);
    lines << QStringLiteral("Nama kitab dari: %1").arg(facts.namesFrom);
    // The two strings fill %1 and %2 in one call; the chapter and verse counts then fill the
    // lowest markers still in the string.
    for (const import::SourceFacts::Book& book : facts.books)
        lines << QStringLiteral("  %1  %2 (%3 pasal, %4 ayat)")
                     .arg(book.osisId, book.name)
                     .arg(book.chapters)
                     .arg(book.verses);
    for (const QString& warning : facts.warnings)
        lines << QStringLiteral("Peringatan: %1").arg(warning);
    return lines.join(QLatin1Char('\n'));
}

// Auto-default is off so a focused button does not take Enter for itself; Enter stays with the
// Import button, which buildControls makes the default.
QPushButton* makeButton(const QString& text, const char* objectName, const QString& accessibleName)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAccessibleName(accessibleName);
    button->setAutoDefault(false);
    return button;
}

// The buddy makes the caption's '&' mnemonic move the focus to its control.
QLabel* makeCaption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

QString importWindowTitle()
{
    return QStringLiteral("Tambah terjemahan");
}

// Two passes over the catalogue, each returning its first hit in catalogue order. The first pass
// compares whole tags, case ignored, with '-' read as '_'. The second pass compares only primary
// languages. For "pt-BR" the first pass looks for "pt_BR"; failing that, the second takes the
// first edition whose primary language is "pt". The early return for an empty language keeps its
// empty primary from matching an edition with no language.
int editionForLanguage(const QString& language)
{
    if (language.isEmpty())
        return -1;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < store::editionCatalogue.size(); ++i) {
            const QString edition = store::editionCatalogue[i].language.toString();
            // The copy is needed because replace() changes the string in place and `language` is a
            // const reference.
            const bool same = pass == 0 ? edition.compare(QString(language).replace(QLatin1Char('-'), QLatin1Char('_')),
                                                          Qt::CaseInsensitive)
                                              == 0
                                        : primaryLanguage(edition) == primaryLanguage(language);
            if (same)
                return static_cast<int>(i);
        }
    }
    return -1;
}

// The inspector's signals are connected before buildControls runs, but they can only arrive later.
// The readingBook lambda uses factsView_, which buildControls creates. updateControls then sets
// the starting state: no source, no facts and no job, so Import is off.
ImportWindow::ImportWindow(ImportWindowServices services, QString database, QWidget* parent)
    : QDialog(parent), services_(std::move(services)), database_(std::move(database))
{
    setObjectName(QStringLiteral("ImportWindow"));
    setWindowTitle(importWindowTitle());
    setAccessibleName(importWindowTitle());
    // A program of its own: minimise and maximise like any main window.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    openPrompt_ = services_.makeOpenPrompt(this);
    inspector_ = new SourceInspector(this);
    connect(inspector_, &SourceInspector::inspected, this, &ImportWindow::showFacts);
    connect(inspector_, &SourceInspector::unreadable, this, &ImportWindow::showUnreadable);
    // While a source is read, each book it reaches is shown under the source's name, replacing the
    // text inspectAgain put there.
    connect(inspector_, &SourceInspector::readingBook, this, [this](const QString& book) {
        factsView_->setPlainText(QStringLiteral("Membaca %1 ...\n%2").arg(source_, book));
    });
    buildControls();
    updateControls();
    // Room for a whole Bible's list of books, within a small screen.
    QSize size = sizeHint().expandedTo(QSize(760, 640));
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableSize());
    resize(size);
}

ImportWindow::~ImportWindow()
{
    // The dialog hides as it goes, which takes the focus from the source field; what its signals
    // bring must not reach a window whose members are already gone.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// Creates every control, lays them out, fixes the tab order and connects the signals. The controls
// become children of the dialog through the layout installed on it further down.
void ImportWindow::buildControls()
{
    // The source: typed, picked, dropped, or an installed module.
    sourceInput_ = new QLineEdit;
    sourceInput_->setObjectName(QStringLiteral("sourcePath"));
    sourceInput_->setAccessibleName(QStringLiteral("Sumber"));
    sourceInput_->setPlaceholderText(QStringLiteral("berkas, folder, zip atau nama modul SWORD"));
    // A file dropped on the field is a source for the window, not text to insert.
    sourceInput_->setAcceptDrops(false);
    fileButton_ = makeButton(QStringLiteral("&Berkas..."), "chooseFile", QStringLiteral("Pilih berkas atau zip"));
    folderButton_ = makeButton(QStringLiteral("F&older..."), "chooseFolder", QStringLiteral("Pilih folder"));
    moduleList_ = new QTreeWidget;
    moduleList_->setObjectName(QStringLiteral("swordModules"));
    moduleList_->setAccessibleName(QStringLiteral("Modul SWORD"));
    moduleList_->setRootIsDecorated(false);
    moduleList_->setHeaderLabels({QStringLiteral("Modul"), QStringLiteral("Bahasa"), QStringLiteral("Keterangan")});
    // Each module becomes a row. Its name is also stored under Qt::UserRole in column 0, and
    // moduleChosen reads it back as the source.
    for (const import::ModuleInfo& module : services_.swordModules) {
        auto* item = new QTreeWidgetItem(moduleList_, {module.name, module.language, module.description});
        item->setData(0, Qt::UserRole, module.name);
    }
    moduleList_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    moduleList_->header()->setStretchLastSection(true);

    // What was found.
    factsView_ = new QPlainTextEdit;
    factsView_->setObjectName(QStringLiteral("foundFacts"));
    factsView_->setAccessibleName(QStringLiteral("Yang ditemukan"));
    factsView_->setReadOnly(true);
    factsView_->setAcceptDrops(false);
    factsView_->setTabChangesFocus(true);
    factsView_->setLineWrapMode(QPlainTextEdit::NoWrap);

    // Where it goes.
    editionInput_ = new QComboBox;
    editionInput_->setObjectName(QStringLiteral("edition"));
    editionInput_->setAccessibleName(QStringLiteral("Edisi"));
    // Each edition's item data is its table name, which currentRequest sends as the table. The
    // combo's index equals the catalogue index, which editionForLanguage, showFacts and
    // chosenEditionName all rely on.
    for (std::size_t i = 0; i < store::editionCatalogue.size(); ++i) {
        const store::Edition& edition = store::editionCatalogue[i];
        const QString name = edition.chooserName.toString();
        editionInput_->addItem(i == 0 ? QStringLiteral("%1 (jendela utama)").arg(name) : name, edition.table.toString());
    }
    editionInput_->setPlaceholderText(QStringLiteral("(pilih edisi)"));
    // No edition is chosen at first. Until the user or the source's language picks one,
    // startImport and the Import button refuse to run.
    editionInput_->setCurrentIndex(-1);
    bookNamesInput_ = new QComboBox;
    bookNamesInput_->setObjectName(QStringLiteral("bookNames"));
    bookNamesInput_->setAccessibleName(QStringLiteral("Nama kitab"));
    // The first entry carries no book-names choice of its own; each SWORD locale's entry carries
    // the locale's name as its data.
    bookNamesInput_->addItem(QStringLiteral("Bawaan: bahasa edisi"), QString());
    for (const QString& locale : services_.swordLocales)
        bookNamesInput_->addItem(QStringLiteral("Lokal SWORD: %1").arg(locale), locale);
    namesFileButton_
        = makeButton(QStringLiteral("Berkas nam&a..."), "chooseNamesFile", QStringLiteral("Pilih berkas 66 nama kitab"));

    progressBar_ = new QProgressBar;
    progressBar_->setObjectName(QStringLiteral("importProgress"));
    progressBar_->setAccessibleName(QStringLiteral("Kemajuan impor"));
    // Shows value over maximum, for example "3/66 kitab".
    progressBar_->setFormat(QStringLiteral("%v/%m kitab"));
    progressBar_->setValue(0);
    progressBook_ = new QLabel;
    progressBook_->setObjectName(QStringLiteral("progressBook"));
    // Read by its text, the book; what it is for is its description, as the reading windows'
    // count and status labels are.
    progressBook_->setAccessibleDescription(QStringLiteral("Kitab yang sedang ditulis"));
    progressBook_->setTextFormat(Qt::PlainText);

    importButton_ = makeButton(QStringLiteral("&Impor"), "startImport", QStringLiteral("Impor"));
    importButton_->setDefault(true);
    cancelButton_ = makeButton(QStringLiteral("Batal"), "cancelImport", QStringLiteral("Batal"));
    closeButton_ = makeButton(QStringLiteral("&Tutup"), "closeWindow", QStringLiteral("Tutup"));

    // One column of captions, each leading to its control; the source's list and what was
    // found take the room the window gets.
    auto* grid = new QGridLayout;
    grid->addWidget(makeCaption(QStringLiteral("&Sumber:"), sourceInput_), 0, 0);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(sourceInput_, 1);
    sourceRow->addWidget(fileButton_);
    sourceRow->addWidget(folderButton_);
    grid->addLayout(sourceRow, 0, 1);
    grid->addWidget(makeCaption(QStringLiteral("&Modul SWORD:"), moduleList_), 1, 0, Qt::AlignTop);
    grid->addWidget(moduleList_, 1, 1);
    grid->addWidget(makeCaption(QStringLiteral("&Yang ditemukan:"), factsView_), 2, 0, Qt::AlignTop);
    grid->addWidget(factsView_, 2, 1);
    grid->addWidget(makeCaption(QStringLiteral("&Edisi:"), editionInput_), 3, 0);
    grid->addWidget(editionInput_, 3, 1);
    grid->addWidget(makeCaption(QStringLiteral("&Nama kitab:"), bookNamesInput_), 4, 0);
    auto* namesRow = new QHBoxLayout;
    namesRow->addWidget(bookNamesInput_, 1);
    namesRow->addWidget(namesFileButton_);
    grid->addLayout(namesRow, 4, 1);
    grid->setColumnStretch(1, 1);
    // Extra height is split between the module list and the facts view in the ratio two to three.
    grid->setRowStretch(1, 2);
    grid->setRowStretch(2, 3);

    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(progressBar_, 1);
    progressRow->addWidget(progressBook_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(importButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(closeButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(progressRow);
    layout->addLayout(buttons);

    // The tab order follows the controls from top to bottom, ending with the three buttons.
    setTabOrder(sourceInput_, fileButton_);
    setTabOrder(fileButton_, folderButton_);
    setTabOrder(folderButton_, moduleList_);
    setTabOrder(moduleList_, factsView_);
    setTabOrder(factsView_, editionInput_);
    setTabOrder(editionInput_, bookNamesInput_);
    setTabOrder(bookNamesInput_, namesFileButton_);
    setTabOrder(namesFileButton_, importButton_);
    setTabOrder(importButton_, cancelButton_);
    setTabOrder(cancelButton_, closeButton_);

    // editingFinished also fires when focus leaves an unchanged field. Comparing with source_
    // avoids inspecting the same source again, and no new source is taken while an import runs.
    connect(sourceInput_, &QLineEdit::editingFinished, this, [this] {
        if (sourceInput_->text() != source_ && !importing())
            chooseSource(sourceInput_->text());
    });
    connect(fileButton_, &QPushButton::clicked, this, &ImportWindow::chooseSourceFile);
    connect(folderButton_, &QPushButton::clicked, this, &ImportWindow::chooseSourceFolder);
    // Both a click and an activation call moduleChosen. It ignores the module that is already the
    // source, so a click followed by Enter inspects only once.
    connect(moduleList_, &QTreeWidget::itemActivated, this, &ImportWindow::moduleChosen);
    connect(moduleList_, &QTreeWidget::itemClicked, this, &ImportWindow::moduleChosen);
    connect(editionInput_, &QComboBox::activated, this, &ImportWindow::editionChosen);
    // The facts show book names, so choosing other names reads the source again.
    connect(bookNamesInput_, &QComboBox::activated, this, &ImportWindow::inspectAgain);
    connect(namesFileButton_, &QPushButton::clicked, this, &ImportWindow::chooseNamesFile);
    connect(importButton_, &QPushButton::clicked, this, &ImportWindow::startImport);
    connect(cancelButton_, &QPushButton::clicked, this, &ImportWindow::cancelImport);
    connect(closeButton_, &QPushButton::clicked, this, &ImportWindow::close);
}

// Every new source re-arms the choice of edition by language, even if the user chose an edition
// for the previous source. The field is rewritten with the trimmed text so it matches source_.
void ImportWindow::chooseSource(const QString& source)
{
    source_ = source.trimmed();
    sourceInput_->setText(source_);
    editionFromLanguagePending_ = true;
    inspector_->readAfresh();
    inspectAgain();
}

void ImportWindow::chooseSourceFile()
{
    // An empty result means no file was chosen, and nothing changes.
    const std::optional<QString> path = openPrompt_->askFile(
        QStringLiteral("Pilih sumber terjemahan"),
        QStringLiteral("Sumber terjemahan (*.xml *.osis *.usfm *.sfm *.usx *.zip *.mybible *.sqlite3 *.bblx);;"
                       "Semua berkas (*)"));
    if (path)
        chooseSource(*path);
}

void ImportWindow::chooseSourceFolder()
{
    if (const std::optional<QString> path = openPrompt_->askFolder(QStringLiteral("Pilih folder terjemahan")))
        chooseSource(*path);
}

void ImportWindow::chooseNamesFile()
{
    const std::optional<QString> path = openPrompt_->askFile(QStringLiteral("Pilih berkas 66 nama kitab"),
                                                             QStringLiteral("Teks (*.txt);;Semua berkas (*)"));
    if (!path)
        return;
    // A file already in the list is selected again rather than added twice. A new file is inserted
    // at index 1, after the default entry and before the locales; its label shows the file name,
    // while its data and tooltip hold the full path.
    int index = bookNamesInput_->findData(*path);
    if (index < 0) {
        index = 1;
        bookNamesInput_->insertItem(index, QStringLiteral("Berkas: %1").arg(QFileInfo(*path).fileName()), *path);
        bookNamesInput_->setItemData(index, *path, Qt::ToolTipRole);
    }
    bookNamesInput_->setCurrentIndex(index);
    inspectAgain();
}

void ImportWindow::moduleChosen()
{
    // Reads the list's current item rather than the item the signal names, and does nothing when
    // there is none.
    const QTreeWidgetItem* item = moduleList_->currentItem();
    if (!item)
        return;
    const QString name = item->data(0, Qt::UserRole).toString();
    if (name != source_)
        chooseSource(name);
}

void ImportWindow::editionChosen()
{
    // The user's own choice stands for this source.
    editionFromLanguagePending_ = false;
    // Reads again with the new table, whose language may give the books other names.
    inspectAgain();
}

// inspectAgain and startImport both build their request here. Every control that feeds it reads
// the source again when it changes, so the facts shown describe the request the import sends. The
// table is empty when no edition is chosen.
auto ImportWindow::currentRequest() const -> import::TableRequest
{
    import::TableRequest request;
    request.table = editionInput_->currentData().toString();
    request.source = source_;
    request.bookNames = bookNamesInput_->currentData().toString();
    return request;
}

QString ImportWindow::chosenEditionName() const
{
    const int index = editionInput_->currentIndex();
    // Uses the combo's index as the catalogue index; it is empty when no edition is chosen.
    return index < 0 ? QString() : store::editionCatalogue[static_cast<std::size_t>(index)].chooserName.toString();
}

void ImportWindow::inspectAgain()
{
    // Dropping the old facts first keeps Import off until facts for the new request arrive.
    facts_.reset();
    if (source_.isEmpty()) {
        factsView_->clear();
        updateControls();
        return;
    }
    factsView_->setPlainText(QStringLiteral("Membaca %1 ...").arg(source_));
    inspector_->inspect(currentRequest());
    updateControls();
}

void ImportWindow::showFacts(const import::SourceFacts& facts)
{
    // Only the first facts of a new source may switch the edition. The flag is cleared before the
    // switch, so the next facts to arrive are kept. For example, with no edition chosen and a "de"
    // source, the first result selects the first German edition and asks again without showing
    // anything; the second result is shown. If there is no match, or the match is already
    // selected, these facts are kept at once.
    if (editionFromLanguagePending_) {
        editionFromLanguagePending_ = false;
        const int index = editionForLanguage(facts.language);
        if (index >= 0 && index != editionInput_->currentIndex()) {
            // The names the table's language gives may differ from the source's: ask again.
            editionInput_->setCurrentIndex(index);
            inspectAgain();
            return;
        }
    }
    facts_ = facts;
    factsView_->setPlainText(describeFacts(facts));
    // The maximum is at least 1, because a 0..0 range makes QProgressBar show a busy indicator
    // instead of a count.
    progressBar_->setRange(0, std::max<int>(1, static_cast<int>(facts.books.size())));
    progressBar_->setValue(0);
    progressBook_->clear();
    updateControls();
}

void ImportWindow::showUnreadable(const QString& message)
{
    // An unreadable result ends the source's chance to pick the edition by its language.
    editionFromLanguagePending_ = false;
    facts_.reset();
    factsView_->setPlainText(QStringLiteral("Sumber ini tidak dapat dibaca:\n%1").arg(message));
    updateControls();
}

void ImportWindow::startImport()
{
    // Repeats the Import button's conditions from updateControls, so a call that slips past the
    // button still does nothing.
    if (importing() || inspector_->busy() || !facts_ || facts_->books.empty() || editionInput_->currentIndex() < 0)
        return;
    job_ = services_.makeJob(database_, this);
    connect(job_.get(), &ImportJob::readingBook, this, &ImportWindow::readingBook);
    connect(job_.get(), &ImportJob::bookStarted, this, &ImportWindow::bookStarted);
    connect(job_.get(), &ImportJob::finished, this, &ImportWindow::importFinished);
    connect(job_.get(), &ImportJob::failed, this, &ImportWindow::importFailed);
    connect(job_.get(), &ImportJob::cancelled, this, &ImportWindow::importCancelled);
    // The bar's maximum is the inspected book count. Here it needs no floor of 1, because a
    // request with no books never gets this far.
    progressBar_->setRange(0, static_cast<int>(facts_->books.size()));
    progressBar_->setValue(0);
    progressBook_->setText(QStringLiteral("Mulai ..."));
    bookWritten_ = false;
    cancelling_ = false;
    // importing() is already true here, so the inputs and Close turn off. The focus moves to
    // Cancel because the control that had it may now be disabled.
    updateControls();
    cancelButton_->setFocus();
    job_->start(database_, currentRequest());
}

void ImportWindow::cancelImport()
{
    // job_ stays set until the job reports its end, so importing() remains true and the window
    // cannot close while the import rolls back.
    if (!job_)
        return;
    // Once cancelling_ is set, readingBook no longer overwrites the "Membatalkan" label.
    cancelling_ = true;
    progressBook_->setText(QStringLiteral("Membatalkan ..."));
    cancelButton_->setEnabled(false);
    job_->cancel();
}

void ImportWindow::readingBook(const QString& book)
{
    // Once books are written, the label names the book written: reading runs a little ahead of
    // writing, and the two names taking turns would only flicker.
    if (!bookWritten_ && !cancelling_)
        progressBook_->setText(QStringLiteral("Membaca %1 ...").arg(book));
}

void ImportWindow::bookStarted(int index, const QString& bookName)
{
    bookWritten_ = true;
    // The index counts from 0, so the value is the number of books already done: starting the
    // third book (index 2) of 66 shows 2/66. The value is clamped in case the job reports more
    // books than were inspected.
    progressBar_->setValue(std::min(index, progressBar_->maximum()));
    progressBook_->setText(bookName);
}

void ImportWindow::importFinished(const ImportSummary& summary)
{
    // The bar is filled and the job ended before the message box opens, so the window is idle
    // behind the modal box.
    progressBar_->setValue(progressBar_->maximum());
    progressBook_->setText(QStringLiteral("Selesai"));
    endImport();
    QString text = QStringLiteral("%1 telah diimpor: %2 baris, %3 kitab, %4 pasal.\n"
                                  "Edisi ini siap di Pustakora saat Pustakora dibuka lagi.")
                       .arg(chosenEditionName())
                       .arg(summary.rows)
                       .arg(summary.books)
                       .arg(summary.chapters);
    // Any importer notes follow after a blank line, one per line.
    if (!summary.notes.isEmpty())
        text += QStringLiteral("\n\nCatatan:\n") + summary.notes.join(QLatin1Char('\n'));
    services_.messageBoxes.plain(importWindowTitle(), text);
}

void ImportWindow::importFailed(const QString& message, const QString& outcome)
{
    progressBar_->setValue(0);
    progressBook_->setText(QStringLiteral("Gagal"));
    endImport();
    // A file in use by the reader gets its own advice, with the outcome translated when the file
    // was unchanged.
    if (import::isInUseMessage(message))
        services_.messageBoxes.error(importWindowTitle(), QStringLiteral("Berkas kitab suci sedang dibuka oleh Pustakora.\n"
                                                                         "Tutup Pustakora, lalu coba lagi.\n\n%1")
                                                              .arg(outcomeText(outcome)));
    else
        services_.messageBoxes.error(importWindowTitle(), QStringLiteral("Impor gagal:\n%1\n\n%2").arg(message, outcome));
}

void ImportWindow::importCancelled(const QString& outcome)
{
    progressBar_->setValue(0);
    progressBook_->setText(QStringLiteral("Dibatalkan"));
    endImport();
    services_.messageBoxes.plain(importWindowTitle(), QStringLiteral("Impor dibatalkan.\n%1").arg(outcomeText(outcome)));
}

void ImportWindow::endImport()
{
    // Deleted later: the job is still inside the emit that brought us here.
    job_.release()->deleteLater();
    // job_ is now empty, so updateControls turns the inputs back on and Cancel off. The focus
    // moves to Import.
    updateControls();
    importButton_->setFocus();
}

// Decides every enabled state from job_, the inspector, the facts and the edition. factsView_
// stays enabled so it can always be read and scrolled. Import needs no running job, no inspection
// in progress, facts with at least one book, and a chosen edition.
void ImportWindow::updateControls()
{
    const bool idle = !importing();
    for (QWidget* control : std::initializer_list<QWidget*>{sourceInput_, fileButton_, folderButton_, moduleList_,
                                                            editionInput_, bookNamesInput_, namesFileButton_})
        control->setEnabled(idle);
    importButton_->setEnabled(idle && !inspector_->busy() && facts_ && !facts_->books.empty()
                              && editionInput_->currentIndex() >= 0);
    cancelButton_->setEnabled(!idle);
    closeButton_->setEnabled(idle);
}

void ImportWindow::reject()
{
    // Escape: stops a running import, else closes the window.
    if (importing())
        cancelImport();
    else
        QDialog::reject();
}

void ImportWindow::closeEvent(QCloseEvent* event)
{
    // The window stays until the import is put back; its end brings a box that says so.
    if (importing()) {
        cancelImport();
        // Ignoring the event keeps the window open while the job rolls back; the box that reports
        // the cancel appears once it has.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ImportWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a single local file or folder is accepted, and only when no import is running; anything
    // else is not accepted, so the drop is refused.
    if (!importing() && urls.size() == 1 && urls.front().isLocalFile())
        event->acceptProposedAction();
}

void ImportWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (importing() || urls.size() != 1 || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    // Native separators make a dropped path look the same as one typed or picked.
    chooseSource(QDir::toNativeSeparators(urls.front().toLocalFile()));
}

} // namespace importwindow
