#include "ScopedLocale.h"
#include "listing/PrintAction.h"
#include "listing/SaveAction.h"
#include "platform/RecordingPrinter.h"
#include "platform/ScriptedSaveFilePrompt.h"
#include "support/QtPrint.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

using listing::FileNameRules;
using listing::ListingText;
using listing::SaveEncoding;

namespace {

const QString label = QStringLiteral("TelvoranLAB Alkitab B.India");
const QByteArray bom("\xEF\xBB\xBF");
const QByteArray labelLine = label.toUtf8() + "\r\n";

store::PassageRequest passage(QString book, QString chapter, QString first, QString last)
{
    store::PassageRequest r;
    r.cari_kitab = std::move(book);
    r.cari_pasal = std::move(chapter);
    r.cari_ayt2 = std::move(first);
    r.cari_ayt3 = std::move(last);
    return r;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

struct SaveFixture {
    TempDir dir;
    platform::ScriptedSaveFilePrompt prompt;
    listing::SaveSettings settings{label, SaveEncoding::Utf8, QStringLiteral("TelvoranLAB SaveFile")};
    store::PassageRequest inputs = passage(QStringLiteral("Kejadian"), QStringLiteral("1"),
                                           QStringLiteral("1"), QStringLiteral("5"));

    QString path(const char* name) const { return QString::fromStdString(dir.file(name)); }

    // Accepts the prompt with the given file and saves; returns the error text, if any.
    std::string saveTo(ListingText& listing, const QString& file)
    {
        prompt.willAccept(file);
        try {
            EXPECT_TRUE(listing::saveListing(listing, inputs, settings, prompt));
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return {};
    }
};

} // namespace

TEST(SaveAction, ProposedFileNameIsBuiltFromTheFourPassageInputs)
{
    const struct {
        store::PassageRequest inputs;
        FileNameRules rules;
        QString expected;
    } cases[] = {
        {passage("Kejadian", "1", "1", "5"), FileNameRules::Posix, "Kejadian pasal 1 ayat 1-5"},
        {passage("", "", "", ""), FileNameRules::Posix, " pasal  ayat -"},
        {passage(" Kej ", "01", "1", ""), FileNameRules::Posix, " Kej  pasal 01 ayat 1-"},
        // A book text must not turn the name into a path.
        {passage("1/2", "3", "4", "5"), FileNameRules::Posix, "1_2 pasal 3 ayat 4-5"},
        {passage(QString("a") + QChar(0) + "b", "../x", "1", "2"), FileNameRules::Posix, "a_b pasal .._x ayat 1-2"},
        {passage("a\\b:c*d?e\"f<g>h|i", "1", "1", "2"), FileNameRules::Posix, "a\\b:c*d?e\"f<g>h|i pasal 1 ayat 1-2"},
        {passage("a\\b:c*d?e\"f<g>h|i", "1", "1", "2"), FileNameRules::Windows, "a_b_c_d_e_f_g_h_i pasal 1 ayat 1-2"},
        {passage("a/b\tc", "1", "1", "2"), FileNameRules::Windows, "a_b_c pasal 1 ayat 1-2"},
        {passage("Иов", "1", "1", "2"), FileNameRules::Windows, "Иов pasal 1 ayat 1-2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing::proposedFileName(c.inputs, c.rules), c.expected);

    store::PassageRequest withSearch = passage("Kejadian", "1", "1", "5");
    withSearch.cari_ayt = QStringLiteral("kasih");
    EXPECT_EQ(listing::proposedFileName(withSearch), QStringLiteral("Kejadian pasal 1 ayat 1-5"));
}

TEST(SaveAction, AcceptedSaveUsesTheWindowsDialogSettingsAndWritesListingWithLabel)
{
    SaveFixture f;
    ListingText listing(QStringLiteral("Kejadian 1:1--Pada mulanya\r\nKejadian 1:2--Bumi\r\n"));
    const QString file = f.path("Kejadian pasal 1 ayat 1-5.txt");
    EXPECT_EQ(f.saveTo(listing, file), "");

    ASSERT_EQ(f.prompt.requests().size(), 1u);
    const platform::SaveFileRequest& asked = f.prompt.requests()[0];
    EXPECT_EQ(asked.title, QStringLiteral("TelvoranLAB SaveFile"));
    EXPECT_EQ(asked.fileName, QStringLiteral("Kejadian pasal 1 ayat 1-5"));
    EXPECT_EQ(asked.defaultSuffix, QStringLiteral("txt"));
    EXPECT_TRUE(asked.confirmOverwrite);

    EXPECT_EQ(listing.text(), QStringLiteral("Kejadian 1:1--Pada mulanya\r\nKejadian 1:2--Bumi\r\n") + label + "\r\n");
    EXPECT_EQ(readAll(file), bom + listing.text().toUtf8());
}

TEST(SaveAction, CancelChangesNothing)
{
    SaveFixture f;
    ListingText listing(QStringLiteral("Kejadian 1:1--Pada mulanya\r\n"));
    f.prompt.willCancel();
    EXPECT_FALSE(listing::saveListing(listing, f.inputs, f.settings, f.prompt));
    EXPECT_EQ(f.prompt.requests().size(), 1u);
    EXPECT_EQ(listing.text(), QStringLiteral("Kejadian 1:1--Pada mulanya\r\n"));
    EXPECT_TRUE(QDir(f.path("")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(SaveAction, FileIsTheListingAsItStandsAfterTheLabel)
{
    const struct {
        const char* what;
        QString listing;
        QByteArray file; // after the mark
    } cases[] = {
        {"empty listing", QString(), labelLine},
        {"before any lookup: one empty line", QStringLiteral("\r\n"), "\r\n" + labelLine},
        {"last line end removed by hand", QStringLiteral("Kejadian 1:1\r\ntyped"),
         "Kejadian 1:1\r\ntyped\r\n" + label.toUtf8()},
        {"a lone line end a cut left", QStringLiteral("abc\rdef\r\n"), "abc\rdef\r\n" + labelLine},
    };
    for (const auto& c : cases) {
        SaveFixture f;
        ListingText listing(c.listing);
        const QString file = f.path("out.txt");
        EXPECT_EQ(f.saveTo(listing, file), "") << c.what;
        EXPECT_EQ(readAll(file), bom + c.file) << c.what;
    }
}

TEST(SaveAction, EverySaveAndPrintAddsALabel)
{
    SaveFixture f;
    ListingText listing(QStringLiteral("Kejadian 1:1\r\n"));
    const QString file = f.path("out.txt");
    EXPECT_EQ(f.saveTo(listing, file), "");
    EXPECT_EQ(f.saveTo(listing, file), "");
    EXPECT_EQ(readAll(file), bom + "Kejadian 1:1\r\n" + labelLine + labelLine);

    platform::RecordingPrinter printer;
    listing::printListing(listing, {label, 200}, printer);
    EXPECT_EQ(f.saveTo(listing, file), "");
    EXPECT_EQ(readAll(file), bom + "Kejadian 1:1\r\n" + labelLine + labelLine + labelLine + labelLine);
    EXPECT_EQ(listing.lineCount(), 5);
}

TEST(SaveAction, ReplacesAnExistingFileEntirely)
{
    SaveFixture f;
    const QString file = f.path("out.txt");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'o'));
    }
    ListingText listing(QStringLiteral("Kejadian 1:1\r\n"));
    EXPECT_EQ(f.saveTo(listing, file), "");
    EXPECT_EQ(readAll(file), bom + "Kejadian 1:1\r\n" + labelLine);
}

TEST(SaveAction, DefaultEncodingWritesTheLocalesSetOnlyWhenItHoldsEverything)
{
    ScopedLocale latin1("en_US", "ISO-8859-1");
    SaveFixture f;
    f.settings.encoding = SaveEncoding::SystemDefault;
    f.settings.outputLabel = QStringLiteral("TelvoranLAB Alkitab B.Perancis");

    ListingText french(QStringLiteral("Genèse 1:1--Au commencement, Dieu créa\r\n"));
    EXPECT_EQ(f.saveTo(french, f.path("fr.txt")), "");
    EXPECT_EQ(readAll(f.path("fr.txt")), french.text().toLatin1());
    EXPECT_FALSE(readAll(f.path("fr.txt")).startsWith(bom));

    ListingText hebrew(QStringLiteral("Genèse 1:1--בְּרֵאשִׁית בָּרָא\r\n"));
    EXPECT_EQ(f.saveTo(hebrew, f.path("he.txt")), "");
    EXPECT_EQ(readAll(f.path("he.txt")), bom + hebrew.text().toUtf8());
}

TEST(SaveAction, DefaultEncodingUnderAUtf8LocaleIsUtf8WithItsMark)
{
    ScopedLocale utf8("C.UTF-8");
    SaveFixture f;
    f.settings.encoding = SaveEncoding::SystemDefault;
    ListingText listing(QStringLiteral("Kejadian 1:1\r\n"));
    EXPECT_EQ(f.saveTo(listing, f.path("out.txt")), "");
    EXPECT_EQ(readAll(f.path("out.txt")), bom + "Kejadian 1:1\r\n" + labelLine);
}

TEST(SaveAction, WriteErrorsKeepTheLabelInTheListing)
{
    SaveFixture f;
    const struct {
        QString path;
        std::string error;
    } cases[] = {
        {f.path("missing/out.txt"), "Cannot create file \"" + f.dir.file("missing/out.txt") + "\". " + std::strerror(ENOENT)},
        {QStringLiteral("/dev/full"), std::string("Stream write error: ") + std::strerror(ENOSPC)},
    };
    for (const auto& c : cases) {
        ListingText listing(QStringLiteral("Kejadian 1:1\r\n"));
        EXPECT_EQ(f.saveTo(listing, c.path), c.error);
        EXPECT_EQ(listing.text(), QStringLiteral("Kejadian 1:1\r\n") + label + "\r\n");
    }
}
