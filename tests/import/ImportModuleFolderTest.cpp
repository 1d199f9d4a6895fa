// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// A SWORD library folder (mods.d/ and modules/, as ~/.sword) as a source: read alone, whatever
// modules SWORD finds elsewhere, and refused, with the scripture file unchanged, when a conf or a
// link would have SWORD read outside it (the import window's importer reads it as root).

#include "ImportRunner.h"

#include "support/TempDir.h"

#include "store/EditionSchema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <functional>
#include <stdexcept>

namespace {

// The ASSERTs work here because the function returns void. sqlite3_open creates the database file
// when it is absent.
void exec(const std::string& database, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A module of one verse of Genesis, `verse` in the language `lang`, made with osis2mod into the
// library folder `library` (as ~/.sword holds it).
void addModule(const TempDir& dir, const std::string& library, const std::string& name, const char* lang,
               const QByteArray& verse, const QByteArray& confExtra = {})
{
    // The library's path is hashed into the OSIS file name. A module of the same name made for two
    // libraries then gets two source files in `dir` rather than one overwritten.
    const std::string osis = dir.file(name + "-" + std::to_string(std::hash<std::string>{}(library)) + ".osis.xml");
    const QByteArray work = QByteArray::fromStdString(name);
    writeFile(osis, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osis "
                    "xmlns=\"http://www.bibletechnologies.net/2003/OSIS/namespace\"><osisText osisIDWork=\""
                        + work + "\" xml:lang=\"" + lang + "\"><header><work osisWork=\"" + work
                        + "\"/></header><div type=\"book\" osisID=\"Gen\"><chapter osisID=\"Gen.1\">"
                          "<verse osisID=\"Gen.1.1\">"
                        + verse + "</verse></chapter></div></osisText></osis>\n");
    // makeSwordModule returns an empty string on success and a description of the problem
    // otherwise. The problem is thrown, so the calling test fails with it.
    const std::string problem = makeSwordModule(
        library, osis, name, "SourceType=OSIS\nEncoding=UTF-8\nLang=" + QByteArray(lang) + "\n" + confExtra);
    if (!problem.empty())
        throw std::runtime_error(problem);
}

const QByteArray hebrew = "בראשית ברא אלהים את השמים ואת הארץ.";
const QByteArray hindi = "आदि में परमेश्वर ने आकाश और पृथ्वी की सृष्टि की।";

// Each test starts from a database that already holds a row. The refusals can then be checked by
// the file's hash staying the same.
class ImportModuleFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = dir_.file("holybible.db");
        // The table's DDL and one INSERT are joined with "; " and run in a single exec.
        exec(database_, store::createEditionTableSql("bible")
                            + "; INSERT INTO bible VALUES ('Kejadian', 1, 1, 'Pada mulanya Allah menjadikan langit.');");
    }

    std::string file(const std::string& name) const { return dir_.file(name); }
    static QString q(const std::string& s) { return QString::fromStdString(s); }
    QString db() const { return q(database_); }

    // As the import window's importer runs through pkexec: a home that is not the user's, and
    // here a SWORD_PATH naming another library, whose modules must not be the ones read.
    ImportResult import(const QStringList& arguments)
    {
        // Both folders lie under dir_. The first test places a module named Ibrani in "elsewhere"
        // so that reading it would show.
        ImportRun run{arguments,
                      {QStringLiteral("HOME=") + q(file("root-home")), QStringLiteral("SWORD_PATH=") + q(file("elsewhere"))},
                      {},
                      {}};
        return runImport(run);
    }

    TempDir dir_;
    std::string database_;
};

TEST_F(ImportModuleFolder, TheFolderOfOneModuleIsThatModuleAndNoOtherOfItsName)
{
    addModule(dir_, file("user-sword"), "Ibrani", "he", hebrew);
    // The same name where SWORD would look by itself, with another text.
    addModule(dir_, file("elsewhere"), "Ibrani", "he", "טקסט אחר לגמרי.");

    // Named by SWORD's Hebrew locale, the module's language.
    ImportResult result = import({"--any-table", db(), "ibrani", q(file("user-sword"))});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The book name בראשית comes from the module's Lang=he, and the text is the user-sword one,
    // not the other.
    EXPECT_EQ(readRows(database_, "ibrani"), (std::vector<Row>{{"בראשית", 1, 1, hebrew.toStdString()}}));

    // --inspect on the same folder reports what kind of source it is.
    result = import({"--inspect", q(file("user-sword"))});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QLatin1String("SWORD module (a folder)"))) << result.out.toStdString();
}

TEST_F(ImportModuleFolder, OneOfSeveralModulesIsChosenAsFolderSlashModule)
{
    addModule(dir_, file("user-sword"), "Ibrani", "he", hebrew);
    addModule(dir_, file("user-sword"), "Hindi", "hi", hindi);
    const QByteArray before = fileHash(database_);

    ImportResult result = import({db(), "bible", q(file("user-sword"))});
    EXPECT_EQ(result.exitCode, 1);
    // The regular expression accepts the two module names in either order.
    EXPECT_TRUE(result.err.contains(QRegularExpression(
        "user-sword holds 2 SWORD Bible modules \\((Hindi, Ibrani|Ibrani, Hindi)\\); name one as .*user-sword/MODULE")))
        << result.err.toStdString();
    // A folder/MODULE path naming a module the folder does not hold.
    result = import({db(), "bible", q(file("user-sword/Tamil"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QLatin1String("holds no SWORD Bible module named Tamil"))) << result.err.toStdString();
    // Neither refusal touched the database, down to its bytes.
    EXPECT_EQ(fileHash(database_), before);

    // SWORD has no Hindi locale: the names are English.
    result = import({"--any-table", db(), "hindi", q(file("user-sword/Hindi"))});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(readRows(database_, "hindi"), (std::vector<Row>{{"Genesis", 1, 1, hindi.toStdString()}}));
}

// One way to spoil a library and the refusal it must cause.
struct UnsafeFolder {
    const char* name;
    // Spoils the library `library` (which holds the module Ibrani) given a folder `outside` of it.
    std::function<void(const QString& library, const QString& outside)> spoil;
    const char* message; // a regular expression
};

// The assertion that `from` is present makes a replacement that matches nothing fail. Without it,
// an unspoiled folder would be tested instead. Every occurrence is replaced.
void replaceInFile(const QString& path, const QByteArray& from, const QByteArray& to)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    ASSERT_TRUE(bytes.contains(from));
    writeFile(path.toStdString(), bytes.replace(from, to));
}

// Moves `path` into `outside` and leaves a link to it in its place.
void linkOut(const QString& path, const QString& outside)
{
    // The entry keeps its name inside `outside`. The rename and then the link put a symbolic link
    // at the old path that points to the moved entry.
    const QString moved = QDir(outside).filePath(QFileInfo(path).fileName());
    ASSERT_TRUE(QFile::rename(path, moved));
    ASSERT_TRUE(QFile::link(moved, path));
}

const UnsafeFolder unsafeFolders[] = {
    {"another module's conf reads from elsewhere",
     [](const QString& library, const QString&) {
         // A second conf is added beside the Ibrani one, which stays as it was. The whole folder
         // is still refused.
         writeFile((library + QStringLiteral("/mods.d/luar.conf")).toStdString(),
                   "[Luar]\nAbsoluteDataPath=/usr/share/sword/modules/texts/\nModDrv=RawText\n");
     },
     "mods\\.d/luar\\.conf: AbsoluteDataPath names a folder outside the folder; the folder is refused"},
    {"the data path climbs out",
     [](const QString& library, const QString&) {
         // This spoil depends on the Ibrani conf holding exactly this rawtext DataPath line, and
         // replaceInFile asserts that it does.
         replaceInFile(library + QStringLiteral("/mods.d/Ibrani.conf"), "DataPath=./modules/texts/rawtext/Ibrani/",
                       "DataPath=./modules/../../../etc/");
     },
     "DataPath \"\\./modules/\\.\\./\\.\\./\\.\\./etc/\" is not a folder under the folder's modules/"},
    {"a mods.conf SWORD would read instead",
     [](const QString& library, const QString&) {
         // The file is placed at the library's top level, next to mods.d.
         writeFile((library + QStringLiteral("/mods.conf")).toStdString(),
                   "[Ibrani]\nAbsoluteDataPath=/root/\nModDrv=RawText\n");
     },
     "mods\\.conf is not read; the folder is refused"},
    {"the conf is a link out",
     [](const QString& library, const QString& outside) {
         linkOut(library + QStringLiteral("/mods.d/Ibrani.conf"), outside);
     },
     "mods\\.d/Ibrani\\.conf links to a file outside the folder; the folder is refused"},
    {"the module's data folder is a link out",
     [](const QString& library, const QString& outside) {
         // The module's whole data folder is moved. The "/?" in the message lets it end with or
         // without a slash.
         linkOut(library + QStringLiteral("/modules/texts/rawtext/Ibrani"), outside);
     },
     "modules/texts/rawtext/Ibrani/? leads outside the folder; the folder is refused"},
    {"a data file is a link out",
     [](const QString& library, const QString& outside) {
         linkOut(library + QStringLiteral("/modules/texts/rawtext/Ibrani/ot"), outside);
     },
     "modules/texts/rawtext/Ibrani/ot leads outside the folder; the folder is refused"},
    {"a data file is a dangling link",
     [](const QString& library, const QString& outside) {
         linkOut(library + QStringLiteral("/modules/texts/rawtext/Ibrani/ot"), outside);
         // Removing the link's target leaves a dangling link, which must be refused with the same
         // message as a live one.
         QFile::remove(QDir(outside).filePath(QStringLiteral("ot")));
     },
     "modules/texts/rawtext/Ibrani/ot leads outside the folder; the folder is refused"},
};

TEST_F(ImportModuleFolder, AFolderThatWouldHaveSwordReadOutsideItIsRefusedWithTheFileUnchanged)
{
    for (const UnsafeFolder& unsafe : unsafeFolders) {
        SCOPED_TRACE(unsafe.name);
        // Each case builds its own library in a fresh TempDir, so no spoil is carried into the
        // next case. The database stays the fixture's.
        TempDir modules;
        addModule(modules, modules.file("user-sword"), "Ibrani", "he", hebrew);
        QDir().mkpath(q(modules.file("outside")));
        unsafe.spoil(q(modules.file("user-sword")), q(modules.file("outside")));
        const QByteArray before = fileHash(database_);
        // Each spoil must be refused whether the folder or folder/Ibrani is named.
        for (const QString& source : {q(modules.file("user-sword")), q(modules.file("user-sword/Ibrani"))}) {
            const ImportResult result = import({db(), "bible", source});
            EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(QRegularExpression(QString::fromUtf8(unsafe.message))))
                << "stderr: " << result.err.toStdString() << "\nexpected: " << unsafe.message;
            // "Nothing was changed." must be the last line of stderr, with no other output after
            // it.
            EXPECT_TRUE(result.err.endsWith(QLatin1String("\nNothing was changed.\n"))) << result.err.toStdString();
            EXPECT_EQ(fileHash(database_), before);
        }
    }
}

} // namespace
