// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The Bible modules Debian ships (sword-text-web, sword-text-kjv, sword-text-sparv), imported
// through SWORD's own rendering: every verse with text, the text exact, nothing of the markup.

#include "ImportRunner.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sqlite3.h>

#include <map>
#include <set>

namespace {

struct ModuleCase {
    const char* table;
    const char* module;
    const char* bookNames;
    // Verses that hold text: each module leaves a few verses of its versification empty (the WEB
    // Romans 16:26-27, for one), or holds only a note in them (the WEB Acts 8:37) or only the end
    // of a chapter (the RV Jonah 1:17, which its versification does not have), and those get no row.
    size_t rows;
    const char* genesis;
    const char* genesis_1_1;
    const char* revelation;
};

const ModuleCase modules[] = {
    {"bible", "engWEB2015eb", "en", 31095, "Genesis", "In the beginning, God created the heavens and the earth.",
     "Revelation of John"},
    {"bible_jerman", "engKJV2006eb", "de", 31102, "1. Mose", "In the beginning God created the heaven and the earth.",
     "Offenbarung"},
    {"bible_spanyol", "spaRV1909eb", "es", 31084, "Génesis", "EN el principio crió Dios los cielos y la tierra.",
     "Apocalipsis"},
    {"bible_ibrani", "engKJV2006eb", "he", 31102, "בראשית", "In the beginning God created the heaven and the earth.",
     "התגלות"},
};

class ImportModules : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        database_ = dir_->file("modules.db");
        QByteArray map;
        for (const ModuleCase& m : modules)
            map += QByteArray(m.table) + ' ' + m.module + " --book-names " + m.bookNames + '\n';
        writeFile(dir_->file("modules.map"), map);
        result_ = runImport({"--map", QString::fromStdString(dir_->file("modules.map")), QString::fromStdString(database_)});
        for (const ModuleCase& m : modules)
            rows_[m.table] = readRowsIfThere(m.table);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    static std::vector<Row> readRowsIfThere(const char* table)
    {
        try {
            return readRows(database_, table);
        } catch (const std::exception&) {
            return {};
        }
    }

    static TempDir* dir_;
    static std::string database_;
    static ImportResult result_;
    static std::map<std::string, std::vector<Row>> rows_;
};

TempDir* ImportModules::dir_ = nullptr;
std::string ImportModules::database_;
ImportResult ImportModules::result_;
std::map<std::string, std::vector<Row>> ImportModules::rows_;

TEST_F(ImportModules, EveryModuleGivesItsVersesInCanonicalOrder)
{
    ASSERT_EQ(result_.exitCode, 0) << result_.err.toStdString();
    EXPECT_TRUE(result_.out.contains("wrote 4 tables")) << result_.out.toStdString();
    for (const ModuleCase& m : modules) {
        SCOPED_TRACE(m.table);
        const std::vector<Row>& rows = rows_[m.table];
        ASSERT_EQ(rows.size(), m.rows);
        EXPECT_EQ(rows.front(), Row(m.genesis, 1, 1, m.genesis_1_1));
        EXPECT_EQ(std::get<0>(rows.back()), m.revelation);
        EXPECT_EQ(std::get<1>(rows.back()), 22);
        EXPECT_EQ(std::get<2>(rows.back()), 21);
        // 66 books, each one run of rows, chapters and verses rising within it.
        std::vector<std::string> books;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& [book, chapter, verse, text] = rows[i];
            if (books.empty() || books.back() != book) {
                books.push_back(book);
                continue;
            }
            const auto& [_, lastChapter, lastVerse, __] = rows[i - 1];
            EXPECT_TRUE(chapter > lastChapter || (chapter == lastChapter && verse > lastVerse))
                << book << ' ' << chapter << ':' << verse;
        }
        EXPECT_EQ(books.size(), 66u);
        EXPECT_EQ(std::set<std::string>(books.begin(), books.end()).size(), 66u);
    }
}

TEST_F(ImportModules, NoMarkupNorStrayWhiteSpaceIsLeft)
{
    for (const ModuleCase& m : modules) {
        SCOPED_TRACE(m.table);
        int bad = 0;
        for (const auto& [book, chapter, verse, text] : rows_[m.table]) {
            const std::string problem = leftoverMarkup(text);
            if (!problem.empty() && ++bad <= 5)
                ADD_FAILURE() << book << ' ' << chapter << ':' << verse << ": " << problem << ": " << text;
        }
        EXPECT_EQ(bad, 0);
    }
}

TEST_F(ImportModules, WordsStayApartWhereNotesAndHeadingsStood)
{
    auto verse = [](const char* table, const std::string& book, int chapter, int number) {
        for (const auto& [b, c, v, text] : rows_[table])
            if (b == book && c == chapter && v == number)
                return text;
        return std::string("(no such verse)");
    };
    // A note between "Moses," and "and"; quotation marks and notes around "says".
    EXPECT_EQ(verse("bible", "Exodus", 2, 10),
              "The child grew, and she brought him to Pharaoh’s daughter, and he became her son. She named him Moses, "
              "and said, “Because I drew him out of the water.”");
    EXPECT_EQ(verse("bible", "Revelation of John", 1, 8),
              "“I am the Alpha and the Omega,” says the Lord God, “who is and who was and who is to come, the Almighty.”");
    // The psalm's title is a heading, the speaker's name too; the glossary after the last verse is not verse text.
    EXPECT_EQ(verse("bible", "Psalms", 3, 1).rfind("Yahweh, how", 0), 0u);
    EXPECT_EQ(verse("bible", "Song of Solomon", 1, 2).rfind("Let him", 0), 0u);
    EXPECT_EQ(verse("bible", "Revelation of John", 22, 21),
              "The grace of the Lord Jesus Christ be with all the saints. Amen.");
    // Added words marked up without spaces around them.
    EXPECT_NE(verse("bible_spanyol", "Josué", 19, 8).find("que es Ramat del"), std::string::npos);
}

TEST_F(ImportModules, BookNamesFromSwordLocalesWhereSwordHasThem)
{
    // Hebrew ships with SWORD; a Greek locale does not (in Debian 12), and asking for one is refused.
    for (const char* locale : {"el", "grc"}) {
        SCOPED_TRACE(locale);
        const bool shipped
            = QFile::exists(QStringLiteral("/usr/share/sword/locales.d/%1-utf8.conf").arg(QLatin1String(locale)));
        const std::string target = dir_->file(std::string("greek-") + locale + ".db");
        const ImportResult result
            = runImport({"--book-names", locale, QString::fromStdString(target), "bible", "engKJV2006eb"});
        if (shipped) {
            ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
            EXPECT_NE(std::get<0>(readRows(target, "bible").front()), "Genesis");
        } else {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_TRUE(result.err.contains(QStringLiteral("SWORD has no locale named %1").arg(QLatin1String(locale))))
                << result.err.toStdString();
            // ...and names the ones there are, which differ by system, instead of a folder.
            EXPECT_TRUE(result.err.contains(QStringLiteral("SWORD's locales: ")) && result.err.contains(u", he, "))
                << result.err.toStdString();
            EXPECT_EQ(fileHash(target), "absent");
        }
    }
}

} // namespace
