// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// An installed SWORD module chosen from the window's list, by keyboard, then imported. The module
// is made with osis2mod in a private SWORD folder that this process alone is pointed at.
#include "importwindow/ImportWindow.h"

#include "ImportRunner.h"
#include "import/sources/SwordSource.h"
#include "importwindow/InProcessImportJob.h"
#include "importwindow/posix/PkexecImportJob.h"
#include "store/EditionCatalogue.h"
#include "store/EditionSchema.h"
#include "support/RecordingMessageBoxes.h"
#include "support/ScriptedOpenPathPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace {

// Sets an environment variable for this process while it lives, then puts back what was there.
class ScopedEnvironment {
public:
    // Keeps the old value only when the variable is set, so the destructor can tell a variable set
    // to an empty value from one that was not set at all.
    ScopedEnvironment(const char* name, const QByteArray& value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            before_ = qgetenv(name);
        qputenv(name, value);
    }
    // Puts back the value recorded at construction, or removes the variable when it had none, so
    // later tests see the environment as it was before.
    ~ScopedEnvironment()
    {
        if (before_)
            qputenv(name_, *before_);
        else
            qunsetenv(name_);
    }
    // Copies are deleted so that one object alone restores the variable; a copy would run the
    // restore a second time when destroyed.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name's storage must outlive this object; the test passes
    // string literals.
    const char* name_;
    std::optional<QByteArray> before_;
};

TEST(SwordModuleChoice, AModulePickedFromTheListByKeyboardIsInspectedAndImportedIntoItsLanguagesEdition)
{
    TempDir dir;
    const std::string sword = dir.file("sword");
    const std::string osis = dir.file("ibrani.osis.xml");
    writeFile(osis, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<osis xmlns=\"http://www.bibletechnologies.net/2003/OSIS/namespace\">\n"
                    "<osisText osisIDWork=\"UjiIbrani\" xml:lang=\"he\">\n"
                    "<header><work osisWork=\"UjiIbrani\"><title>Uji</title></work></header>\n"
                    "<div type=\"book\" osisID=\"Gen\">"
                    "<chapter osisID=\"Gen.1\">"
                    "<verse osisID=\"Gen.1.1\">בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם וְאֵת הָאָרֶץ׃</verse>"
                    "<verse osisID=\"Gen.1.2\">וְהָאָרֶץ הָיְתָה תֹהוּ וָבֹהוּ׃</verse>"
                    "</chapter></div></osisText></osis>\n");
    // makeSwordModule returns an empty string on success and the reason otherwise, which the
    // assertion prints; the Lang and Description lines come back below as the list's second and
    // third columns.
    const std::string problem = makeSwordModule(
        sword, osis, "ujiibrani", "SourceType=OSIS\nEncoding=UTF-8\nLang=he\nDescription=Alkitab uji Ibrani\n");
    ASSERT_TRUE(problem.empty()) << problem;
    // Both variables are set before SwordSource is asked for its modules and are restored when the
    // test ends; HOME points into the temporary folder too, so lookups under the home folder stay
    // inside it.
    ScopedEnvironment swordPath("SWORD_PATH", QByteArray::fromStdString(sword));
    ScopedEnvironment home("HOME", QByteArray::fromStdString(dir.path()));

    const QString database = QString::fromStdString(dir.file("holybible test.db"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
    // The edition table starts empty so the import has a target; the test later expects exactly
    // the two verses of the OSIS text in it.
    ASSERT_EQ(sqlite3_exec(db, store::createEditionTableSql("bible_ibrani").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const std::vector<import::ModuleInfo> listed = import::SwordSource().bibleModules();
    // Listed with the folder it was found in, which the importer run through pkexec is given:
    // run as root, it looks neither here nor in this SWORD_PATH.
    const auto ours = std::find_if(listed.begin(), listed.end(),
                                   [](const import::ModuleInfo& m) { return m.name == QLatin1String("ujiibrani"); });
    ASSERT_NE(ours, listed.end());
    EXPECT_EQ(ours->folder, QString::fromStdString(sword));
    // The pkexec job is never started here; only the arguments it would pass are checked.
    importwindow::PkexecImportJob viaPkexec(QStringLiteral("/usr/bin/pkexec"), QStringLiteral("/usr/bin/pustakora-import"));
    viaPkexec.setSwordModules(listed);
    import::TableRequest request;
    request.table = QStringLiteral("bible_ibrani");
    request.source = QStringLiteral("ujiibrani");
    // The last argument is the listed folder joined with the module name, here the temporary sword
    // folder followed by /ujiibrani.
    EXPECT_EQ(viaPkexec.pkexecArguments(database, request).constLast(), QString::fromStdString(sword + "/ujiibrani"));

    support::RecordingMessageBoxes boxes;
    // Messages are recorded instead of shown, the open-path prompt is scripted and each import job
    // runs in this process, so no pkexec is needed; the modules listed above are what the window
    // offers.
    importwindow::ImportWindowServices services{
        boxes,
        [](QWidget*) { return std::make_unique<support::ScriptedOpenPathPrompt>(); },
        [](const QString&, QObject* parent) { return std::make_unique<importwindow::InProcessImportJob>(parent); },
        listed,
        {},
    };
    importwindow::ImportWindow window(std::move(services), database);
    window.show();

    QTreeWidget* modules = window.findChild<QTreeWidget*>(QStringLiteral("swordModules"));
    ASSERT_NE(modules, nullptr);
    const QList<QTreeWidgetItem*> found = modules->findItems(QStringLiteral("ujiibrani"), Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front()->text(1), QStringLiteral("he"));
    EXPECT_EQ(found.front()->text(2), QStringLiteral("Alkitab uji Ibrani"));

    // To the list and down to the module, then Enter.
    modules->setFocus();
    // With no current item the first Down selects the top row, so index plus one presses land on
    // the module: at index 2, three presses visit rows 0, 1 and 2.
    modules->setCurrentItem(nullptr);
    for (int i = 0; i <= modules->indexOfTopLevelItem(found.front()); ++i)
        QTest::keyClick(modules, Qt::Key_Down);
    ASSERT_EQ(modules->currentItem(), found.front());
    QTest::keyClick(modules, Qt::Key_Return);

    QPlainTextEdit* facts = window.findChild<QPlainTextEdit*>(QStringLiteral("foundFacts"));
    QPushButton* importButton = window.findChild<QPushButton*>(QStringLiteral("startImport"));
    // An enabled import button is taken as the sign that inspection of the chosen module has
    // finished; on timeout the found facts are printed to show how far it got.
    ASSERT_TRUE(QTest::qWaitFor([&] { return importButton->isEnabled(); }, 30000)) << facts->toPlainText().toStdString();
    EXPECT_TRUE(facts->toPlainText().contains(QStringLiteral("בְּרֵאשִׁית בָּרָא אֱלֹהִים"))) << facts->toPlainText().toStdString();
    const QComboBox* edition = window.findChild<QComboBox*>(QStringLiteral("edition"));
    ASSERT_GE(edition->currentIndex(), 0);
    // The combo box's index addresses editionCatalogue, so the edition chosen for the module must
    // be the entry whose table is bible_ibrani.
    EXPECT_EQ(store::editionCatalogue[static_cast<std::size_t>(edition->currentIndex())].table, u"bible_ibrani");

    QTest::mouseClick(importButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes().empty() && !window.importing(); }, 60000));
    EXPECT_TRUE(boxes.texts().front().startsWith(QStringLiteral("Ibrani telah diimpor: 2 baris, 1 kitab, 1 pasal.")))
        << boxes.texts().front().toStdString();
    // The database is read back by its path; element 3 of a row holds the verse text, and row 1 is
    // the second verse.
    const std::vector<Row> rows = readRows(dir.file("holybible test.db"), "bible_ibrani");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::get<3>(rows[1]), "וְהָאָרֶץ הָיְתָה תֹהוּ וָבֹהוּ׃");
}

} // namespace
