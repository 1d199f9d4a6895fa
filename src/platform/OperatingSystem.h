// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// What saving a listing needs from the operating system: its character set for text that is not
// Unicode, its file-name rules, and a file to write with the system's own words for a failure.
// One implementation per system, chosen by the build: posix/OperatingSystem.cpp and
// windows/OperatingSystem.cpp.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace platform {

// The system character set for text that is not Unicode: on Windows the ANSI code page
// ("CP1252"), elsewhere the character set of the user's locale as the environment gives it now.
QByteArray systemCharset();

// The text in the named character set, if that set holds every character of it exactly: the
// bytes read back give the same text. Nothing when a character does not fit or the set is
// unknown. Names are the system's: iconv's ("ISO-8859-1", "CP1252") on POSIX systems,
// "CP<code page>" on Windows. An empty text in a known set is an empty result.
std::optional<QByteArray> encodeExactly(QStringView text, const QByteArray& charset);

// Which characters a file system refuses in a file name.
enum class FileNameRules { Posix, Windows };

// The rules of the system the program runs on.
FileNameRules hostFileNameRules();

// A path as the system's own dialogs show it: with backslashes on Windows.
QString nativePath(const QString& path);

// A file opened for writing by this process alone. Every failing call leaves the system's text
// for the reason in errorText(); it is empty when the system gave none (a write that stored
// nothing without an error).
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile(); // closes a file still open, ignoring errors
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file, or empties an existing one in place (never removes it first).
    bool open(const QString& path);
    // Writes all of the bytes, or fails part-way with what was written before kept.
    bool write(const char* data, qsizetype size);
    // Closes the file; some file systems report a failed write only here.
    bool close();

    const QString& errorText() const { return errorText_; }

private:
    bool fail(long long systemError);

    long long handle_ = -1; // a file descriptor, or a Windows HANDLE
    QString errorText_;
};

} // namespace platform
