// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Failing I/O under Windows, produced for real: a folder that does not exist and a read-only
// file. The message names the path with backslashes, as the save dialog showed it, and gives
// the system's own reason.
#include "listing/FileWriter.h"
#include "support/QtPrint.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <windows.h>

namespace {

// Returns the message writeFile throws, or "no error" when it returns normally, so an unexpected
// success still fails with readable text.
std::string errorOf(const QString& path, const QByteArray& bytes)
{
    try {
        listing::writeFile(path, bytes);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

// The system's text for an error code, read independently of the code under test.
std::string systemText(DWORD error)
{
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, hence the pointer-to-pointer cast and the LocalFree below. A language of 0 lets the
    // system choose.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // trimmed drops the line end the system text carries, which the expected message does not
    // have.
    QString text = QString::fromWCharArray(buffer).trimmed();
    LocalFree(buffer);
    return text.toStdString();
}

// Throws when the file cannot be opened, so a missing file fails the test instead of comparing as
// empty bytes.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

} // namespace

TEST(FileWriterOnWindows, CannotCreateNamesTheNativePathAndTheSystemsReason)
{
    TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    const QString readOnly = folder + "/read-only.txt";
    {
        QFile file(readOnly);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    // Dropping every write bit makes std::filesystem set the file's read-only attribute. The
    // assertion below checks this, since otherwise the read-only case would test nothing.
    std::filesystem::permissions(readOnly.toStdWString(), std::filesystem::perms::owner_read
                                                              | std::filesystem::perms::group_read
                                                              | std::filesystem::perms::others_read);
    ASSERT_NE(GetFileAttributesW(reinterpret_cast<const wchar_t*>(readOnly.utf16())) & FILE_ATTRIBUTE_READONLY, 0u);

    const QString missing = folder + "/no such folder/ayat.txt";
    // The expected message names the path with backslashes, so these checks make sure the
    // conversion actually replaced each slash.
    const QString native = QDir::toNativeSeparators(missing);
    ASSERT_TRUE(native.contains(u'\\'));
    ASSERT_FALSE(native.contains(u'/'));

    const struct {
        QString path;
        DWORD error;
    } cases[] = {
        {missing, ERROR_PATH_NOT_FOUND},
        {readOnly, ERROR_ACCESS_DENIED},
        {folder, ERROR_ACCESS_DENIED}, // a folder where the file should be
    };
    // Each expected message is built from the native form of the path and the system's own text
    // for the error code.
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.path, "data"),
                  "Cannot create file \"" + QDir::toNativeSeparators(c.path).toStdString() + "\". " + systemText(c.error));
    }
    // Not the C runtime's words.
    EXPECT_NE(systemText(ERROR_ACCESS_DENIED), "Permission denied");
    // The read-only file still holds its old content, so the failed write did not empty it first.
    EXPECT_EQ(readAll(readOnly), QByteArray("kept"));
    // Gives the owner write permission back once the cases are done.
    std::filesystem::permissions(readOnly.toStdWString(), std::filesystem::perms::owner_all);
}

TEST(FileWriterOnWindows, ReplacesAnOldFileEntirely)
{
    TempDir dir;
    const QString path = QString::fromStdString(dir.file("out.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(10000, 'x'));
    }
    // The new content is 11 bytes, including a NUL byte, against an old file of 10000 bytes.
    // Equality shows that no tail of the old file is left and that the NUL byte was written.
    const QByteArray bytes("\xEF\xBB\xBF"
                           "a\r\nb\0c\r\n",
                           11);
    listing::writeFile(path, bytes);
    EXPECT_EQ(readAll(path), bytes);
}

TEST(FileWriterOnWindows, AFileHeldOpenElsewhereCannotBeCreated)
{
    TempDir dir;
    const QString path = QString::fromStdString(dir.file("held.txt"));
    // A share mode of 0 lets no other open of the file succeed while this handle is held, so
    // writeFile's open fails with a sharing violation.
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                                    0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(errorOf(path, "data"), "Cannot create file \"" + QDir::toNativeSeparators(path).toStdString() + "\". "
                                         + systemText(ERROR_SHARING_VIOLATION));
    // The handle is held until after the comparison, so the error is produced while the file is
    // still locked.
    CloseHandle(held);
}
