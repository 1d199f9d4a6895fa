// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Failing I/O is produced for real: missing folders, a file where a folder should be, a folder
// where the file should be, a file the user may not write, /dev/full, and a file-size limit.
#include "listing/FileWriter.h"
#include "support/QtPrint.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    return file.readAll();
}

void writePlain(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::string errorOf(const std::string& path, const QByteArray& bytes)
{
    try {
        listing::writeFile(QString::fromStdString(path), bytes);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

std::string cannotCreate(const std::string& path, int error)
{
    return "Cannot create file \"" + path + "\". " + std::strerror(error);
}

} // namespace

TEST(FileWriter, WritesTheBytesAndReplacesAnOldFileInPlace)
{
    TempDir dir;
    const std::string path = dir.file("Kejadian pasal 1 ayat 1-5.txt");
    writePlain(path, std::string(10000, 'x'));
    // A second name for the same file sees the new content only if the file was emptied and
    // rewritten, not removed and made anew.
    const std::string otherName = dir.file("link.txt");
    ASSERT_EQ(link(path.c_str(), otherName.c_str()), 0);

    const QByteArray bytes("\xEF\xBB\xBF"
                           "a\r\nb\0c\r\n",
                           11);
    listing::writeFile(QString::fromStdString(path), bytes);

    EXPECT_EQ(readAll(path), bytes);
    EXPECT_EQ(readAll(otherName), bytes);
}

TEST(FileWriter, CannotCreateNamesThePathAndTheReason)
{
    TempDir dir;
    writePlain(dir.file("plain.txt"), "x");
    ASSERT_EQ(mkdir(dir.file("folder.txt").c_str(), 0755), 0);
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {dir.file("missing/out.txt"), ENOENT},
        {dir.file("plain.txt/out.txt"), ENOTDIR},
        {dir.file("folder.txt"), EISDIR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.path, "data"), cannotCreate(c.path, c.error));
    EXPECT_EQ(readAll(dir.file("plain.txt")), QByteArray("x"));
}

TEST(FileWriter, CannotCreateWithoutWritePermission)
{
    TempDir dir;
    const std::string folder = dir.file("locked");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/out.txt";
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        EXPECT_EQ(errorOf(path, "data"), cannotCreate(path, EACCES));
        return;
    }
    // root may write anywhere: try it in a child that has given up root for good.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        std::string message = "could not drop root";
        if (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0)
            message = errorOf(path, "data");
        (void)!write(pipeEnds[1], message.data(), message.size());
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(message, cannotCreate(path, EACCES));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST(FileWriter, FullDeviceIsAStreamWriteError)
{
    EXPECT_EQ(errorOf("/dev/full", "data"), std::string("Stream write error: ") + std::strerror(ENOSPC));
}

TEST(FileWriter, FailurePartWayKeepsWhatWasWritten)
{
    TempDir dir;
    const std::string path = dir.file("limited.txt");
    // A file-size limit makes the system refuse the write after the first 100 bytes.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    limited.rlim_cur = 100;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const QByteArray bytes(250, 'v');
    const std::string error = errorOf(path, bytes);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, std::string("Stream write error: ") + std::strerror(EFBIG));
    EXPECT_EQ(readAll(path), bytes.left(100));
}
