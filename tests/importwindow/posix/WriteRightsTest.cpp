// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Which scripture files the import window writes itself and which through pkexec, judged as an
// unprivileged user: root may write anywhere, so the judging runs in a child that has given up
// root for good.

#include "importwindow/posix/WriteRights.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QString>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uid_t unprivileged = 65534; // nobody

// Who the window's user is here: nobody when the tests run as root, else the one running them.
uid_t windowUser()
{
    // Used both as the owner of the case files and as the identity the judging child has, so the
    // files' owner matches the judging user in either kind of run.
    return geteuid() == 0 ? unprivileged : geteuid();
}

// O_EXCL makes creation fail on an existing path, so every file is new; chmod then sets the exact
// mode whatever the umask, and chown passes the owner's number as the group as well.
void make(const std::string& path, mode_t mode, uid_t owner)
{
    ASSERT_EQ(close(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600)), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    ASSERT_EQ(chown(path.c_str(), owner, owner), 0);
}

// Made 0700 first, then given its exact mode and owner the same way as a file.
void makeFolder(const std::string& path, mode_t mode, uid_t owner)
{
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    ASSERT_EQ(chown(path.c_str(), owner, owner), 0);
}

// One situation on disk, built by prepare, with the answer expected for its scripture file.
struct RightsCase {
    const char* name;
    // Makes what the case needs under `dir` and returns the scripture file's path.
    std::function<std::string(const TempDir& dir, uid_t user)> prepare;
    // The answer writingNeedsMoreRights must give for the prepared path.
    bool needsMoreRights;
    bool needsAnotherOwner; // root-owned files: only when the tests run as root
};

const RightsCase rightsCases[] = {
    {"the user's own file in the user's folder",
     [](const TempDir& dir, uid_t user) {
         makeFolder(dir.file("own"), 0755, user);
         make(dir.file("own/holybible.db"), 0644, user);
         return dir.file("own/holybible.db");
     },
     false, false},
    {"a file not there yet in the user's folder",
     [](const TempDir& dir, uid_t user) {
         makeFolder(dir.file("own"), 0755, user);
         return dir.file("own/baru.db");
     },
     false, false},
    {"a read-only file in the user's folder",
     [](const TempDir& dir, uid_t user) {
         makeFolder(dir.file("own"), 0755, user);
         make(dir.file("own/holybible.db"), 0444, user);
         return dir.file("own/holybible.db");
     },
     true, false},
    {"a writable file in a read-only folder, where no journal can be made",
     [](const TempDir& dir, uid_t user) {
         // The folder stays writable until the file exists, then loses its write bit; the file
         // itself is left writable by everyone.
         makeFolder(dir.file("locked"), 0755, user);
         make(dir.file("locked/holybible.db"), 0666, user);
         EXPECT_EQ(chmod(dir.file("locked").c_str(), 0555), 0);
         return dir.file("locked/holybible.db");
     },
     true, false},
    {"a file not there yet in a read-only folder",
     [](const TempDir& dir, uid_t user) {
         makeFolder(dir.file("locked"), 0555, user);
         return dir.file("locked/baru.db");
     },
     true, false},
    {"a file in a folder the user cannot enter",
     [](const TempDir& dir, uid_t user) {
         makeFolder(dir.file("closed"), 0755, user);
         make(dir.file("closed/holybible.db"), 0666, user);
         // 0600 takes away the search bit, so the path cannot be followed to the file even though
         // the file is 0666.
         EXPECT_EQ(chmod(dir.file("closed").c_str(), 0600), 0);
         return dir.file("closed/holybible.db");
     },
     true, false},
    {"a link in the user's folder to a file in a read-only folder",
     [](const TempDir& dir, uid_t user) {
         makeFolder(dir.file("own"), 0755, user);
         makeFolder(dir.file("locked"), 0755, user);
         make(dir.file("locked/holybible.db"), 0666, user);
         EXPECT_EQ(chmod(dir.file("locked").c_str(), 0555), 0);
         // The link sits in a writable folder but points into the read-only one; the expected true
         // shows the judgement follows the link to its target.
         EXPECT_EQ(symlink(dir.file("locked/holybible.db").c_str(), dir.file("own/holybible.db").c_str()), 0);
         return dir.file("own/holybible.db");
     },
     true, false},
    {"a folder that is not there: no rights would help",
     [](const TempDir& dir, uid_t user) {
         makeFolder(dir.file("own"), 0755, user);
         return dir.file("own/tidak-ada/holybible.db");
     },
     false, false},
    {"the system's file: root's, in root's folder, as under /usr/share",
     [](const TempDir& dir, uid_t) {
         // Owner 0 can be given only when the runner is root, which is why this case and the next
         // two set needsAnotherOwner.
         makeFolder(dir.file("data"), 0755, 0);
         make(dir.file("data/holybible_V1.88 25July25.db"), 0644, 0);
         return dir.file("data/holybible_V1.88 25July25.db");
     },
     true, true},
    {"the user's file beside a journal of root's",
     [](const TempDir& dir, uid_t user) {
         makeFolder(dir.file("own"), 0755, user);
         make(dir.file("own/holybible.db"), 0644, user);
         // The database is the user's, but its journal belongs to root with mode 0644, so the user
         // could not write the journal and the answer must be true.
         make(dir.file("own/holybible.db-journal"), 0644, 0);
         return dir.file("own/holybible.db");
     },
     true, true},
    {"the user's file beside a WAL of root's",
     [](const TempDir& dir, uid_t user) {
         makeFolder(dir.file("own"), 0755, user);
         make(dir.file("own/holybible.db"), 0644, user);
         make(dir.file("own/holybible.db-wal"), 0644, 0);
         return dir.file("own/holybible.db");
     },
     true, true},
};

TEST(WriteRights, OnlyAFileTheUserMayNotWriteGoesThroughPkexec)
{
    const bool root = geteuid() == 0;
    std::vector<const RightsCase*> cases;
    std::vector<std::string> paths;
    std::vector<std::unique_ptr<TempDir>> dirs;
    // Root-only cases are skipped without root, so cases, paths and dirs stay index-aligned over
    // just the cases that were prepared.
    for (const RightsCase& c : rightsCases) {
        if (c.needsAnotherOwner && !root)
            continue;
        dirs.push_back(std::make_unique<TempDir>());
        // The user must reach the case's folder.
        ASSERT_EQ(chmod(dirs.back()->path().c_str(), 0755), 0);
        // Files are made in the parent before the fork, while it can still create root-owned files
        // and hand others to nobody.
        paths.push_back(c.prepare(*dirs.back(), windowUser()));
        cases.push_back(&c);
    }

    // The child judges every case and sends one byte each: 1 when more rights are needed.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ends[0]);
        // Groups are dropped before the uid because once setuid gives up root the process may no
        // longer change them; exit code 3 reports any of the three calls failing. A runner that is
        // not root judges as itself.
        if (root && (setgroups(0, nullptr) != 0 || setgid(unprivileged) != 0 || setuid(unprivileged) != 0))
            _exit(3);
        std::string answers;
        for (const std::string& path : paths)
            answers += importwindow::writingNeedsMoreRights(QString::fromStdString(path)) ? '\1' : '\0';
        // _exit skips atexit handlers and stdio flushing, which belong to the parent's copy of the
        // process; exit code 4 means not every answer byte was written.
        _exit(write(ends[1], answers.data(), answers.size()) == ssize_t(answers.size()) ? 0 : 4);
    }
    // The parent closes its write end so that read returns 0 once the child has exited.
    close(ends[1]);
    std::string answers;
    char buffer[64];
    // Reads until end of file, since the bytes may arrive over more than one read.
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        answers.append(buffer, size_t(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not give up root";
    // One byte per prepared case, in the order the paths were given to the child.
    ASSERT_EQ(answers.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(answers[i] == '\1', cases[i]->needsMoreRights) << cases[i]->name;

    // Folders the user could not leave to TempDir's removal.
    for (const auto& dir : dirs)
        for (const char* folder : {"locked", "closed"})
            chmod(dir->file(folder).c_str(), 0755);
}

} // namespace
