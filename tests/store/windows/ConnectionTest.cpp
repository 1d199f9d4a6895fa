// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "store/ConnectionLookup.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <windows.h>

using namespace store;

namespace {

const wchar_t* wide(const QString& path)
{
    // Points into the QString's UTF-16 buffer, so the result stays valid only while that string
    // lives unchanged.
    return reinterpret_cast<const wchar_t*>(path.utf16());
}

TEST(Connection, WriteProtectedFileStillReads)
{
    TempDir dir;
    const std::string path = dir.file("db");
    execScript(path, kBibleTable);
    const QString native = QDir::toNativeSeparators(QString::fromStdString(path));
    ASSERT_TRUE(SetFileAttributesW(wide(native), FILE_ATTRIBUTE_READONLY));
    // The file must really refuse writers for this test to mean anything.
    const HANDLE writer = CreateFileW(wide(native), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
    {
        Connection connection(path, LockingMode::Exclusive);
        QStringList keys;
        EXPECT_EQ(lookup(connection, &keys), "");
        EXPECT_EQ(keys, QStringList{"Kejadian-1:1"});
    }
    // Clears read-only again, since Windows refuses to delete a read-only file.
    SetFileAttributesW(wide(native), FILE_ATTRIBUTE_NORMAL);
}

} // namespace
