// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// One tiny text in every format pustakora-import reads: an OSIS file, the same file made into a
// SWORD module by osis2mod, a USFM folder, a Zefania file, and each of them zipped as they are
// published, with USX books and DBL text bundles besides. All must give the same rows.

#include "ImportRunner.h"
#include "ZipMaker.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Notes, headings, Strong's words, quotations and added words stand between words; the space
// between two words is the source's own, on either side of the markup.
const char* const osisText = R"(<?xml version="1.0" encoding="UTF-8"?>
<osis xmlns="http://www.bibletechnologies.net/2003/OSIS/namespace">
<osisText osisIDWork="Tiny" xml:lang="de">
<header><work osisWork="Tiny"><title>Tiny</title></work></header>
<div type="book" osisID="Gen">
<chapter osisID="Gen.1">
<verse osisID="Gen.1.1">In the beginning <w lemma="strong:H0430">God</w><note placement="foot">Hebrew Elohim.</note> <w lemma="strong:H1254" morph="x">created</w> the heavens and the earth.</verse>
<verse osisID="Gen.1.2">He said, <q who="x">“Go.”</q> Then he went.</verse>
<title type="section">Light</title>
<verse osisID="Gen.1.3">Let there be <transChange type="added">light</transChange>, and there was light.</verse>
</chapter>
<chapter osisID="Gen.2">
<verse osisID="Gen.2.1">Thus the heavens were finished, &amp;c.<note type="crossReference"><reference osisRef="Exod.20.11">Exod 20:11</reference></note></verse>
</chapter>
</div>
<div type="book" osisID="Matt">
<chapter sID="Matt.1" osisID="Matt.1"/>
<verse sID="Matt.1.1" osisID="Matt.1.1"/>The book of the genealogy<lb/>of Jesus Christ.<verse eID="Matt.1.1"/>
<verse sID="Matt.1.2" osisID="Matt.1.2"/>Abraham became the father of Isaac.<verse eID="Matt.1.2"/>
<chapter eID="Matt.1"/>
</div>
%1
</osisText>
</osis>
)";

// Tobit, a book outside the 66, is filled into osisText's %1 only for tiny-dc.osis.xml. Every
// other copy fills %1 with an empty QString, so it holds just Genesis and Matthew.
const char* const tobitOsis
    = R"(<div type="book" osisID="Tob"><chapter osisID="Tob.1"><verse osisID="Tob.1.1">The book of the words of Tobit.</verse></chapter></div>)";

// Genesis in USFM has the same markup as the OSIS text: \w words with strong attributes, a \f
// footnote, an \add word, an \s1 heading and an \x cross-reference. All of it must drop out to
// match expectedRows. The space after \f* is the only one between "God" and "created". The
// ampersand is literal here, where the XML sources write &amp;.
const char* const usfmGenesis = "\\id GEN Tiny\n\\h Genesis\n\\mt1 Genesis\n\\c 1\n\\p\n"
                                "\\v 1 In the beginning \\w God|strong=\"H0430\"\\w*\\f + \\fr 1:1 \\ft Hebrew Elohim.\\f* "
                                "\\w created|strong=\"H1254\"\\w* the heavens and the earth.\n"
                                "\\v 2 He said, “Go.” Then he went.\n"
                                "\\s1 Light\n\\p\n"
                                "\\v 3 Let there be \\add light\\add*, and there was light.\n"
                                "\\c 2\n\\p\n\\v 1 Thus the heavens were finished, &c.\\x - \\xo 2:1 \\xt Exod 20:11\\x*\n";
// The \q1 line inside verse 1 must join the preceding words with a single space to give "genealogy
// of Jesus Christ." The \id line has no text after the code, unlike Genesis.
const char* const usfmMatthew = "\\id MAT\n\\c 1\n\\p\n\\v 1 The book of the genealogy\n\\q1 of Jesus Christ.\n"
                                "\\p\n\\v 2 Abraham became the father of Isaac.\n";
// Tobit in USFM is written only into the usfm-dc folder, as 68-TOB.usfm.
const char* const usfmTobit = "\\id TOB\n\\c 1\n\\p\n\\v 1 The book of the words of Tobit.\n";

// The same text in Zefania: gr with str, NOTE, CAPTION, STYLE and BR stand where the OSIS has w,
// note, title, transChange and lb. Books are identified by bnumber, and %1 takes a further book as
// in osisText. Chapter 2 has no cross-reference here.
const char* const zefaniaText = R"(<?xml version="1.0" encoding="utf-8"?>
<XMLBIBLE biblename="Tiny">
<INFORMATION><title>Tiny</title><language>de</language></INFORMATION>
<BIBLEBOOK bnumber="1" bname="Genesis">
<CHAPTER cnumber="1">
<VERS vnumber="1">In the beginning <gr str="430">God</gr><NOTE>Hebrew Elohim.</NOTE> created the heavens and the earth.</VERS>
<VERS vnumber="2">He said, “Go.” Then he went.</VERS>
<CAPTION>Light</CAPTION>
<VERS vnumber="3">Let there be <STYLE css="font-style:italic">light</STYLE>, and there was light.</VERS>
</CHAPTER>
<CHAPTER cnumber="2"><VERS vnumber="1">Thus the heavens were finished, &amp;c.</VERS></CHAPTER>
</BIBLEBOOK>
<BIBLEBOOK bnumber="40" bname="Matthew">
<CHAPTER cnumber="1">
<VERS vnumber="1">The book of the genealogy<BR/>of Jesus Christ.</VERS>
<VERS vnumber="2">Abraham became the father of Isaac.</VERS>
</CHAPTER>
</BIBLEBOOK>
%1
</XMLBIBLE>
)";

// This BIBLEBOOK is filled into zefaniaText's %1 only for tiny-dc.zefania.xml.
const char* const tobitZefania
    = R"(<BIBLEBOOK bnumber="67" bname="Tobit"><CHAPTER cnumber="1"><VERS vnumber="1">The book of the words of Tobit.</VERS></CHAPTER></BIBLEBOOK>)";

// The same books in USX 3, with the markup the USFM has.
const char* const usxGenesis = R"(<?xml version="1.0" encoding="utf-8"?>
<usx version="3.0">
  <book code="GEN" style="id">Tiny</book>
  <para style="h">Genesis</para>
  <para style="mt1">Genesis</para>
  <chapter number="1" style="c" sid="GEN 1" />
  <para style="p">
    <verse number="1" style="v" sid="GEN 1:1" />In the beginning <char style="w" strong="H0430">God</char><note caller="+" style="f"><char style="fr" closed="false">1:1 </char><char style="ft" closed="false">Hebrew Elohim.</char></note> <char style="w" strong="H1254">created</char> the heavens and the earth.<verse eid="GEN 1:1" />
    <verse number="2" style="v" sid="GEN 1:2" />He said, “Go.” Then he went.<verse eid="GEN 1:2" /></para>
  <para style="s1">Light</para>
  <para style="p">
    <verse number="3" style="v" sid="GEN 1:3" />Let there be <char style="add">light</char>, and there was light.<verse eid="GEN 1:3" /></para>
  <chapter eid="GEN 1" />
  <chapter number="2" style="c" sid="GEN 2" />
  <para style="p">
    <verse number="1" style="v" sid="GEN 2:1" />Thus the heavens were finished, &amp;c.<note caller="-" style="x"><char style="xo" closed="false">2:1 </char><char style="xt" closed="false">Exod 20:11</char></note><verse eid="GEN 2:1" /></para>
  <chapter eid="GEN 2" />
</usx>
)";
// Verse 1 opens in one para and closes in the next (sid in the "p", eid in the "q1"). The reader
// has to carry the verse across the paragraph break and join it with one space.
const char* const usxMatthew = R"(<?xml version="1.0" encoding="utf-8"?>
<usx version="3.0">
  <book code="MAT" style="id" />
  <chapter number="1" style="c" sid="MAT 1" />
  <para style="p">
    <verse number="1" style="v" sid="MAT 1:1" />The book of the genealogy</para>
  <para style="q1">of Jesus Christ.<verse eid="MAT 1:1" /></para>
  <para style="p">
    <verse number="2" style="v" sid="MAT 1:2" />Abraham became the father of Isaac.<verse eid="MAT 1:2" /></para>
  <chapter eid="MAT 1" />
</usx>
)";

// DBL metadata as the two versions write it, for a German text: version 2 names the books under
// names/name and ties them to the books in a publication's structure; version 1 under bookNames.
const char* const dblMetadata2 = R"(<?xml version="1.0" encoding="utf-8"?>
<DBLMetadata id="2880c78491b2f8ce" revision="3" version="2.2">
  <identification><name>Tiny</name><abbreviation>TINY</abbreviation><scope>Portions</scope></identification>
  <type><medium>text</medium></type>
  <language><iso>deu</iso><name>German, Standard</name><scriptCode>Latn</scriptCode><script>Latin</script><scriptDirection>LTR</scriptDirection></language>
  <names>
    <name id="book-gen"><abbr>1Mo</abbr><short>Das erste Buch Mose</short><long>Das erste Buch Mose (Genesis)</long></name>
    <name id="book-mat"><abbr>Mt</abbr><short>Matthäus</short><long>Das Evangelium nach Matthäus</long></name>
  </names>
  <publications>
    <publication default="true" id="p1">
      <name>Tiny</name>
      <canonicalContent><book code="GEN" /><book code="MAT" /></canonicalContent>
      <structure>
        <content name="book-gen" role="GEN" src="release/USX_1/GEN.usx" />
        <content name="book-mat" role="MAT" src="release/USX_1/MAT.usx" />
      </structure>
    </publication>
  </publications>
</DBLMetadata>
)";
// The short names here ("1. Mose", "Matthäus") equal the expected rows. Version 2 above gives "Das
// erste Buch Mose" as the short name, yet both bundles must give the same rows under --book-names
// de.
const char* const dblMetadata1 = R"(<?xml version="1.0" encoding="utf-8"?>
<DBLMetadata id="2880c78491b2f8ce" revision="1" type="text" typeVersion="1.5">
  <identification><name>Tiny</name><abbreviation>TINY</abbreviation></identification>
  <language><iso>deu</iso><name>German</name><script>Latin</script><scriptDirection>LTR</scriptDirection></language>
  <bookNames>
    <book code="GEN"><long>Das erste Buch Mose</long><short>1. Mose</short><abbr>1Mo</abbr></book>
    <book code="MAT"><long>Das Evangelium nach Matthäus</long><short>Matthäus</short><abbr>Mt</abbr></book>
  </bookNames>
  <contents><bookList default="true" id="default"><books><book code="GEN" /><book code="MAT" /></books></bookList></contents>
</DBLMetadata>
)";

// Each Row is read as book name, chapter, verse and text; the tests take element 0 as the name and
// element 3 as the text. Six rows over two books and three chapters is what the import's summary
// line must report. Notes, headings, Strong's numbers and cross-references leave no trace, and
// Matthew 1:1's line break becomes one space.
const std::vector<Row> expectedRows = {
    {"1. Mose", 1, 1, "In the beginning God created the heavens and the earth."},
    {"1. Mose", 1, 2, "He said, “Go.” Then he went."},
    {"1. Mose", 1, 3, "Let there be light, and there was light."},
    {"1. Mose", 2, 1, "Thus the heavens were finished, &c."},
    {"Matthäus", 1, 1, "The book of the genealogy of Jesus Christ."},
    {"Matthäus", 1, 2, "Abraham became the father of Isaac."},
};

// This fixture builds every source afresh in its own temporary folder before each TEST_F, together
// with a private SWORD folder and the path of the database that the tests import into.
class ImportFormats : public ::testing::Test {
protected:
    // Order matters: osis_ must be set before makeModule, which hands it to osis2mod. makeModule
    // must run before makeZips, which reads the module folder and conf back from disk.
    void SetUp() override
    {
        osis_ = dir_.file("tiny.osis.xml");
        // Filling %1 with an empty QString leaves the plain two-book file.
        writeFile(osis_, QString::fromUtf8(osisText).arg(QString()).toUtf8());
        // The -dc file is the same text with Tobit added; BooksOutsideThe66OnlyWhenAskedFor reads
        // it.
        writeFile(dir_.file("tiny-dc.osis.xml"), QString::fromUtf8(osisText).arg(QString::fromUtf8(tobitOsis)).toUtf8());
        zefania_ = dir_.file("tiny.zefania.xml");
        writeFile(zefania_, QString::fromUtf8(zefaniaText).arg(QString()).toUtf8());
        writeFile(dir_.file("tiny-dc.zefania.xml"),
                  QString::fromUtf8(zefaniaText).arg(QString::fromUtf8(tobitZefania)).toUtf8());
        usfm_ = dir_.file("usfm");
        QDir().mkpath(QString::fromStdString(usfm_));
        writeFile(usfm_ + "/01-GEN.usfm", usfmGenesis);
        // The upper-case .SFM extension and notes.txt, which is not a book, must both be handled
        // for the folder to give exactly 6 rows and 2 books.
        writeFile(usfm_ + "/41-MAT.SFM", usfmMatthew);
        writeFile(usfm_ + "/notes.txt", "not a book");
        // This folder holds Genesis, Matthew and Tobit, with every file in lower-case .usfm.
        QDir().mkpath(QString::fromStdString(dir_.file("usfm-dc")));
        writeFile(dir_.file("usfm-dc/01-GEN.usfm"), usfmGenesis);
        writeFile(dir_.file("usfm-dc/41-MAT.usfm"), usfmMatthew);
        writeFile(dir_.file("usfm-dc/68-TOB.usfm"), usfmTobit);
        // Every test imports into this one database file, each source into its own table.
        database_ = dir_.file("scripture.db");
        // An ASSERT failing inside makeModule leaves only makeModule. SetUp then goes on to
        // makeZips, and the test is marked as failed.
        makeModule();
        makeZips();
    }

    // Each source zipped as it is published.
    void makeZips()
    {
        // eBible.org: the books at the top, numbered, with front matter and the copyright page.
        makeZip(dir_.file("tiny_usfm.zip"), {{"00-FRTtiny.usfm", "\\id FRT\n\\mt1 Tiny\n"},
                                             {"02-GENtiny.usfm", usfmGenesis},
                                             {"41-MATtiny.usfm", usfmMatthew},
                                             {"copr.htm", "<html><body>Tiny</body></html>"}});
        // A folder zipped as it is, with its folder entry, the books one folder further down.
        makeZip(dir_.file("tiny-folder.zip"), {{"Tiny Bible/", {}, ZipItem::Kind::Folder},
                                               {"Tiny Bible/readme.txt", "Tiny"},
                                               {"Tiny Bible/usfm/01-GEN.usfm", usfmGenesis},
                                               {"Tiny Bible/usfm/41-MAT.SFM", usfmMatthew}});
        // The USX books sit at the top of the zip under bare book codes, with no numbers and no
        // metadata.
        makeZip(dir_.file("tiny_usx.zip"), {{"GEN.usx", usxGenesis}, {"MAT.usx", usxMatthew}});
        // The zipped OSIS file is the same two-book text as tiny.osis.xml.
        makeZip(dir_.file("tiny_osis.zip"), {{"tiny.osis.xml", QString::fromUtf8(osisText).arg(QString()).toUtf8()}});
        // The Zefania zip holds one XML file under a longer name, with the same text as
        // tiny.zefania.xml.
        makeZip(dir_.file("SF_TINY.zip"),
                {{"SF_2026-01-01_GER_TINY.xml", QString::fromUtf8(zefaniaText).arg(QString()).toUtf8()}});
        // CrossWire's module zips: mods.d/ and modules/ at the top.
        std::vector<ZipItem> module = folderItems(swordPath() + "/modules", "modules/");
        // The conf is read back as makeModule wrote it, so the zip's module has the same name,
        // TinyTest, as the installed one.
        module.push_back({"mods.d/tiny.conf", fileBytes(swordPath() + "/mods.d/tiny.conf")});
        makeZip(dir_.file("TinyTest.zip"), module);
        // DBL text bundles: version 2 keeps the books under release/, version 1 at the top.
        makeZip(dir_.file("tiny-dbl2.zip"), {{"metadata.xml", dblMetadata2},
                                             {"license.xml", "<license />"},
                                             {"release/styles.xml", "<stylesheet />"},
                                             {"release/USX_1/GEN.usx", usxGenesis},
                                             {"release/USX_1/MAT.usx", usxMatthew}});
        // A version 1 bundle keeps styles.xml and the USX_1 folder at the top, with no release/
        // folder and no license.xml.
        makeZip(dir_.file("tiny-dbl1.zip"), {{"metadata.xml", dblMetadata1},
                                             {"styles.xml", "<stylesheet />"},
                                             {"USX_1/GEN.usx", usxGenesis},
                                             {"USX_1/MAT.usx", usxMatthew}});
    }

    // Reads a whole file as bytes for a zip entry. A file that cannot be opened gives an empty
    // array rather than stopping the test.
    static QByteArray fileBytes(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The OSIS file as a SWORD module in a private module folder, as osis2mod makes it.
    void makeModule()
    {
        // findExecutable searches the PATH and returns an empty string when osis2mod is not found.
        const QString osis2mod = QStandardPaths::findExecutable(QStringLiteral("osis2mod"));
        ASSERT_FALSE(osis2mod.isEmpty()) << "osis2mod (libsword-utils) is not installed";
        // This folder must match DataPath in tiny.conf, which is relative to swordPath().
        const std::string modulePath = swordPath() + "/modules/texts/rawtext/tiny";
        QDir().mkpath(QString::fromStdString(modulePath));
        QDir().mkpath(QString::fromStdString(swordPath() + "/mods.d"));
        // SWORD looks for its locales beside the module folder it was pointed at.
        QFile::link(QStringLiteral("/usr/share/sword/locales.d"), QString::fromStdString(swordPath() + "/locales.d"));
        QProcess process;
        // osis2mod takes the output module folder first, then the OSIS file.
        process.start(osis2mod, {QString::fromStdString(modulePath), QString::fromStdString(osis_)});
        // This waits at most 60 seconds; waitForFinished returns false if the process has not
        // ended by then.
        ASSERT_TRUE(process.waitForFinished(60000));
        // On a non-zero exit, osis2mod's error output is shown with the failure.
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        // TinyTest is the module name that tests pass as a source and that --list must print.
        // Lang=de is the source language that the book-name cases fall back to. The
        // GlobalOptionFilter lines declare the OSIS markup filters the module offers.
        writeFile(swordPath() + "/mods.d/tiny.conf",
                  "[TinyTest]\nDataPath=./modules/texts/rawtext/tiny/\nModDrv=RawText\nSourceType=OSIS\n"
                  "Encoding=UTF-8\nLang=de\nDescription=Tiny test Bible\n"
                  "GlobalOptionFilter=OSISFootnotes\nGlobalOptionFilter=OSISHeadings\n"
                  "GlobalOptionFilter=OSISStrongs\nGlobalOptionFilter=OSISMorph\nGlobalOptionFilter=OSISLemma\n"
                  "GlobalOptionFilter=OSISScripref\n");
    }

    // The SWORD folder lies inside the temporary folder, so the module never mixes with modules
    // installed on the machine.
    std::string swordPath() const { return dir_.file("sword"); }

    // This runs the import program with the given arguments and only SWORD_PATH and HOME set as
    // listed here, then returns its exit code, standard output and error output.
    ImportResult import(QStringList arguments)
    {
        // A private SWORD folder and home: only the test's module, none of the machine's user's.
        return runImport(ImportRun{arguments,
                                   {QStringLiteral("SWORD_PATH=") + QString::fromStdString(swordPath()),
                                    QStringLiteral("HOME=") + QString::fromStdString(dir_.path())},
                                   {},
                                   {}});
    }

    // This path is passed as the DATABASE argument to each import.
    QString db() const { return QString::fromStdString(database_); }

    TempDir dir_;
    // These hold the paths of the plain OSIS file, the plain Zefania file, the USFM folder and the
    // database, all set in SetUp.
    std::string osis_, zefania_, usfm_, database_;
};

TEST_F(ImportFormats, EveryFormatAndEveryZipGivesTheSameRows)
{
    // Each source is named with its own table, the path or module name to import, and the format
    // that --inspect should report.
    const struct {
        const char* table;
        std::string source;
        const char* format; // as --inspect says it
    } sources[] = {
        {"bible", osis_, "OSIS XML"},
        {"bible_jerman", "TinyTest", "SWORD module"},
        {"bible_belanda", usfm_, "USFM (a folder of books)"},
        {"bible_afri", zefania_, "Zefania XML"},
        {"bible_french", dir_.file("tiny_usfm.zip"), "USFM (a zip of books)"},
        {"bible_italia", dir_.file("tiny-folder.zip"), "USFM (a zip of books)"},
        {"bible_spanyol", dir_.file("tiny_usx.zip"), "USX (a zip of books)"},
        {"bible_portugis", dir_.file("tiny_osis.zip"), "OSIS XML (in a zip)"},
        {"bible_vietnam", dir_.file("SF_TINY.zip"), "Zefania XML (in a zip)"},
        {"bible_rusia", dir_.file("TinyTest.zip"), "SWORD module (a zip)"},
        {"bible_hausa", dir_.file("tiny-dbl2.zip"), "DBL text bundle"},
        {"bible_haiti", dir_.file("tiny-dbl1.zip"), "DBL text bundle"},
    };
    // Every source goes into its own table of the same database, so one bad source fails only its
    // own SCOPED_TRACE and leaves the others checked.
    for (const auto& s : sources) {
        SCOPED_TRACE(s.table);
        const QString source = QString::fromStdString(s.source);
        // The options come first, then the database, the table and the source. "--book-names de"
        // fixes the German names for every source, including the bundles with their own names.
        const ImportResult result
            = import({QStringLiteral("--book-names"), QStringLiteral("de"), db(), QString::fromLatin1(s.table), source});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // The summary counts must be the same for every format, whatever extra files the zips
        // hold.
        EXPECT_TRUE(result.out.contains(QStringLiteral("6 rows, 2 books, 3 chapters"))) << result.out.toStdString();
        EXPECT_EQ(readRows(database_, s.table), expectedRows);
        // --inspect takes only the source. The Format line must match exactly, label padding and
        // newline included, so "USFM (a zip of books)" cannot also match a longer name.
        const ImportResult inspected = import({QStringLiteral("--inspect"), source});
        EXPECT_TRUE(inspected.out.contains(QStringLiteral("Format:      ") + QLatin1String(s.format) + u'\n'))
            << inspected.out.toStdString() << inspected.err.toStdString();
    }
}

TEST_F(ImportFormats, BookNamesComeFromTheTablesLanguageTheSourcesOrEnglishAndTheChoiceIsSaid)
{
    // The module says Lang=de; USFM declares no language. SWORD has Indonesian names but no
    // Hindi ones.
    const struct {
        // The table name decides the table's language in these cases: "bible" gives Indonesian
        // names, "bible_jerman" German and "bible_hindi" Hindi. "own_table" ends up with the
        // module's German.
        const char* table;
        const char* source; // "module" or "usfm"
        const char* genesis;
        const char* note; // a regular expression the terminal line matches; empty: no line
    } cases[] = {
        {"bible", "module", "Kejadian", ""},
        {"bible_jerman", "usfm", "1. Mose", ""},
        {"bible_hindi", "module", "1. Mose",
         "bible_hindi: SWORD has no book names in the table's language \\(hi\\); the source's language \\(de\\)"},
        {"bible_hindi", "usfm", "Genesis",
         "bible_hindi: SWORD has no book names in the table's language \\(hi\\); English names are used"},
        {"own_table", "module", "1. Mose", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " from " + c.source);
        // "module" means the installed TinyTest, which declares de. Anything else means the USFM
        // folder, which declares no language.
        const QString source = QLatin1String(c.source) == QLatin1String("module") ? QStringLiteral("TinyTest")
                                                                                  : QString::fromStdString(usfm_);
        // Without --book-names, the names are chosen as the test's name says: the table's
        // language, then the source's, then English. --any-table allows table names such as
        // own_table.
        const ImportResult result = import({QStringLiteral("--any-table"), db(), QString::fromLatin1(c.table), source});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // front() is Genesis 1:1, so element 0 is the name Genesis got.
        EXPECT_EQ(std::get<0>(readRows(database_, c.table).front()), c.genesis);
        // Without an expected note, any "note:" in the error output fails the case. The fallback
        // must be reported only when one happened.
        if (*c.note)
            EXPECT_TRUE(result.err.contains(QRegularExpression(QString::fromUtf8(c.note)))) << result.err.toStdString();
        else
            EXPECT_FALSE(result.err.contains(QLatin1String("note:"))) << result.err.toStdString();
    }
}

TEST_F(ImportFormats, BookNamesFromAFileOrSingleNames)
{
    // A file of 66 names (a Hausa list, say), with one name changed on the command line.
    QByteArray names;
    for (int i = 1; i <= 66; ++i)
        names += "Littafi " + QByteArray::number(i) + "\r\n";
    writeFile(dir_.file("names.txt"), names);
    // --book 40 replaces one name from the file. The Zefania source numbers Matthew 40, and the
    // last row, Matthew 1:2, must carry the replacement.
    const ImportResult result = import({QStringLiteral("--book-names"), QString::fromStdString(dir_.file("names.txt")),
                                        QStringLiteral("--book"), QStringLiteral("40"), QStringLiteral("Bisharar Matiyu"),
                                        db(), QStringLiteral("bible_hausa"), QString::fromStdString(zefania_)});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const std::vector<Row> rows = readRows(database_, "bible_hausa");
    // Genesis takes the first line of the file as it is, without the carriage return.
    EXPECT_EQ(std::get<0>(rows.front()), "Littafi 1");
    EXPECT_EQ(std::get<0>(rows.back()), "Bisharar Matiyu");
}

TEST_F(ImportFormats, BooksOutsideThe66OnlyWhenAskedFor)
{
    // One -dc source is given per format that can hold a book outside the 66: OSIS, a USFM folder
    // and Zefania.
    for (const std::string& source :
         {dir_.file("tiny-dc.osis.xml"), dir_.file("usfm-dc"), dir_.file("tiny-dc.zefania.xml")}) {
        SCOPED_TRACE(source);
        // Without --all-books, Tobit is left out and only the 6 rows of Genesis and Matthew reach
        // the table.
        ImportResult result = import({db(), QStringLiteral("bible"), QString::fromStdString(source)});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(readRows(database_, "bible").size(), 6u);

        // The second import writes the same table. Seven rows rather than thirteen means the
        // table's earlier rows are replaced, not kept.
        result = import({QStringLiteral("--all-books"), db(), QStringLiteral("bible"), QString::fromStdString(source)});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const std::vector<Row> rows = readRows(database_, "bible");
        // This is an ASSERT so that back() below never runs on a table of the wrong size.
        ASSERT_EQ(rows.size(), 7u);
        EXPECT_EQ(std::get<3>(rows.back()), "The book of the words of Tobit.");
        // Tobit gets a name of its own, different from the name Genesis received.
        EXPECT_NE(std::get<0>(rows.back()), std::get<0>(rows.front()));
    }
}

TEST_F(ImportFormats, ListShowsModulesWithLanguageAndDescription)
{
    // --list sees only the private SWORD folder, so TinyTest is the one module to look for.
    const ImportResult result = import({QStringLiteral("--list")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The name, language and description are separated by runs of spaces, however wide the columns
    // are.
    EXPECT_TRUE(result.out.contains(QRegularExpression(QStringLiteral("TinyTest +de +Tiny test Bible"))))
        << result.out.toStdString();
}

TEST_F(ImportFormats, HelpSaysEveryFormOfTheCommand)
{
    const ImportResult result = import({QStringLiteral("--help")});
    ASSERT_EQ(result.exitCode, 0);
    // Every part must appear verbatim. The locale sentence includes the line break and indentation
    // as the help text wraps it, so rewrapping the help breaks this check.
    for (const char* part : {"--map MAPFILE DATABASE", "--list", "--book-names LOCALE|FILE", "--any-table", "--all-books",
                             "OSIS", "Zefania", "USFM", "installmgr", "bible_hungaria",
                             // What the readers do now: names, modules, encodings, verse 0.
                             "the locale of the table's language, else that of the\n                            source's "
                             "language, else English",
                             "is read by the same rules as an OSIS file", "UTF-16 with its byte order mark",
                             "A verse 0 (a psalm's title) is left out",
                             // Zips, by what they hold.
                             "a zip", "DBL text bundle", "SWORD module zip", "ZIP/MODULE", "zip bomb"})
        EXPECT_TRUE(result.out.contains(QLatin1String(part))) << part;
}

} // namespace
