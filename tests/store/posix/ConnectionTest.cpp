// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "store/ConnectionLookup.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace store;

namespace {

TEST(Connection, WriteProtectedFileStillReads)
{
    TempDir dir;
    const std::string path = dir.file("db");
    execScript(path, kBibleTable);
    chmod(path.c_str(), 0444);
    chmod(dir.path().c_str(), 0555);
    // Root ignores permission bits, so the reading runs in a child without root's rights.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        if (access(path.c_str(), W_OK) == 0)
            _exit(4); // the file must really be write-protected for this reader
        Connection connection(path, LockingMode::Exclusive);
        QStringList keys;
        const std::string error = lookup(connection, &keys);
        _exit(error.empty() && keys == QStringList{"Kejadian-1:1"} ? 0 : 5);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
