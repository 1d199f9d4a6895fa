// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/ApplicationTitle.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

// The title comes from the running program's own file as Windows names it: a drive, Qt's forward
// slashes, and the ".exe" that the cut at the first dot drops.
TEST(ApplicationTitleOnWindows, TakenFromTheRunningExecutable)
{
    const QString self = QCoreApplication::applicationFilePath();
    ASSERT_TRUE(self.endsWith(QStringLiteral("/shell_tests.exe"))) << self.toStdString();
    EXPECT_EQ(shell::applicationTitle(self), QStringLiteral("shell_tests"));

    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"C:/Program Files (x86)/TelvoranLAB/Pustakora/pustakora.exe", "pustakora"},
        {"C:\\Program Files (x86)\\TelvoranLAB\\Pustakora\\PUSTAKORA.EXE", "Pustakora"},
        {"D:\\Portable\\Pustakora\\pustakora.exe", "pustakora"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::applicationTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

} // namespace
