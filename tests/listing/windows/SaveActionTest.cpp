// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Saving under Windows: the ANSI code page for a default-encoding window, the Windows file-name
// rule, and the save errors with the path as the dialog shows it and the system's reason.
#include "listing/SaveFixture.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QDir>

#include <windows.h>

using listing::ListingText;
using listing::SaveEncoding;

namespace {

// The system's text for an error code, read independently of the code under test. Windows says
// "Access is denied.", Wine "Access denied."; either way it is not the C runtime's text.
std::string systemText(DWORD error)
{
    wchar_t* buffer = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const QString text = QString::fromWCharArray(buffer).trimmed();
    LocalFree(buffer);
    return text.toStdString();
}

} // namespace

TEST(SaveActionOnWindows, DefaultEncodingWritesCodePage1252OrUtf8WithItsMark)
{
    ASSERT_EQ(GetACP(), 1252u) << "run under an English or Western European locale";
    SaveFixture f;
    f.settings.encoding = SaveEncoding::SystemDefault;
    f.settings.outputLabel = QStringLiteral("TelvoranLAB Alkitab B.Perancis");

    ListingText french(QStringLiteral("Genèse 1:1--Au commencement, Dieu créa… €5\r\n"));
    EXPECT_EQ(f.saveTo(french, f.path("fr.txt")), "");
    QByteArray expected("Gen\xE8se 1:1--Au commencement, Dieu cr\xE9"
                        "a\x85 \x80"
                        "5\r\n"
                        "TelvoranLAB Alkitab B.Perancis\r\n");
    EXPECT_EQ(readAll(f.path("fr.txt")), expected);

    // One letter the code page lacks: the whole file is UTF-8 with its mark, nothing replaced.
    ListingText polish(QStringLiteral("Księga Rodzaju 1:1\r\n"));
    EXPECT_EQ(f.saveTo(polish, f.path("pl.txt")), "");
    EXPECT_EQ(readAll(f.path("pl.txt")), bom + polish.text().toUtf8());
}

TEST(SaveActionOnWindows, ProposedFileNameFollowsTheWindowsRule)
{
    const struct {
        store::PassageRequest inputs;
        QString expected;
    } cases[] = {
        {passage("Kejadian", "1", "1", "5"), "Kejadian pasal 1 ayat 1-5"},
        {passage("a\\b:c*d?e\"f<g>h|i", "1/2", "1", "2"), "a_b_c_d_e_f_g_h_i pasal 1_2 ayat 1-2"},
        {passage(QString("tab\there") + QChar(0x1F) + QChar(0), "1", "1", "2"), "tab_here__ pasal 1 ayat 1-2"},
        {passage("Иов", "1", "1", "2"), "Иов pasal 1 ayat 1-2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing::proposedFileName(c.inputs), c.expected); // the host's rule
}

TEST(SaveActionOnWindows, ErrorsNameThePathWithBackslashesAndKeepTheLabel)
{
    SaveFixture f;
    const QString readOnly = f.path("read-only.txt");
    {
        QFile file(readOnly);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(readOnly).utf16()),
                                   FILE_ATTRIBUTE_READONLY));
    // The folder of the test's temporary files, as Windows writes it.
    const std::string folder = QDir::toNativeSeparators(QString::fromStdString(f.dir.path())).toStdString();
    ASSERT_EQ(folder.find('/'), std::string::npos);

    const struct {
        QString chosen; // as Qt's dialog hands it back: forward slashes
        std::string error;
    } cases[] = {
        {f.path("missing/ayat.txt"),
         "Cannot create file \"" + folder + "\\missing\\ayat.txt\". " + systemText(ERROR_PATH_NOT_FOUND)},
        {readOnly, "Cannot create file \"" + folder + "\\read-only.txt\". " + systemText(ERROR_ACCESS_DENIED)},
    };
    ASSERT_NE(systemText(ERROR_ACCESS_DENIED), "Permission denied");
    for (const auto& c : cases) {
        ListingText listing(QStringLiteral("Kejadian 1:1\r\n"));
        EXPECT_EQ(f.saveTo(listing, c.chosen), c.error);
        EXPECT_EQ(listing.text(), QStringLiteral("Kejadian 1:1\r\n") + label + "\r\n");
    }
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(readOnly).utf16()), FILE_ATTRIBUTE_NORMAL);
}
