// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "platform/OperatingSystem.h"

#include <QDir>

#include <algorithm>

#include <windows.h>

namespace platform {

namespace {

const wchar_t* wide(const QString& text)
{
    // The pointer is into the QString's own buffer, so it is valid only while that string lives;
    // wchar_t is 16-bit on Windows, so UTF-16 units pass unchanged.
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// The system's own message for an error code, as FormatMessageW gives it, without the line
// end it appends.
QString systemMessage(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length
        = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString message;
    if (length > 0 && buffer) {
        message = QString::fromWCharArray(buffer, int(length));
        LocalFree(buffer);
    }
    // FormatMessageW ends its text with CR LF, which would show as a blank line in a box.
    while (!message.isEmpty() && (message.back() == u'\n' || message.back() == u'\r'))
        message.chop(1);
    // A code the system has no text for still gets a message, e.g. "System Error.  Code: 12345".
    if (message.isEmpty())
        message = QStringLiteral("System Error.  Code: %1").arg(error);
    return message;
}

HANDLE asHandle(long long handle)
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle));
}

} // namespace

QByteArray systemCharset()
{
    // The ANSI code page as a charset name, e.g. 1252 gives "CP1252", the form encodeExactly
    // accepts.
    return "CP" + QByteArray::number(uint(GetACP()));
}

std::optional<QByteArray> encodeExactly(QStringView text, const QByteArray& charset)
{
    // Only names of the form "CPnnnn" are understood, with any letter case in the prefix: "cp1252"
    // gives page 1252, "UTF-8" gives nullopt.
    if (!charset.toUpper().startsWith("CP"))
        return std::nullopt;
    bool ok = false;
    const UINT codePage = charset.mid(2).toUInt(&ok);
    if (!ok || !IsValidCodePage(codePage))
        return std::nullopt;
    if (text.isEmpty())
        return QByteArray();
    const auto* units = reinterpret_cast<const wchar_t*>(text.utf16());
    const int count = int(text.size());
    // No best-fit look-alikes: a character without its own code must make this fail.
    BOOL usedDefault = FALSE;
    // The first call only measures; a size of zero or less means the text cannot be converted at
    // all.
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, units, count, nullptr, 0, nullptr, &usedDefault);
    if (size <= 0)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    usedDefault = FALSE;
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, units, count, bytes.data(), size, nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;
    // The bytes must also decode back to exactly the text, which catches characters that convert
    // to something else without setting usedDefault.
    const int back = MultiByteToWideChar(codePage, 0, bytes.constData(), size, nullptr, 0);
    QString readBack(back, Qt::Uninitialized);
    MultiByteToWideChar(codePage, 0, bytes.constData(), size, reinterpret_cast<wchar_t*>(readBack.data()), back);
    if (readBack != text)
        return std::nullopt;
    return bytes;
}

FileNameRules hostFileNameRules()
{
    return FileNameRules::Windows;
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

OutputFile::~OutputFile()
{
    if (handle_ != -1)
        CloseHandle(asHandle(handle_));
}

bool OutputFile::fail(long long systemError)
{
    // A code of 0 stands for a write that took nothing, which has no system message, so the text
    // is left empty.
    errorText_ = systemError == 0 ? QString() : systemMessage(DWORD(systemError));
    return false;
}

bool OutputFile::open(const QString& path)
{
    // CREATE_ALWAYS empties an existing file in place; no sharing while it is written.
    const HANDLE file
        = CreateFileW(wide(nativePath(path)), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return fail(GetLastError());
    // The handle is kept as a number; -1 means no file is open, the same value as
    // INVALID_HANDLE_VALUE.
    handle_ = static_cast<long long>(reinterpret_cast<intptr_t>(file));
    return true;
}

bool OutputFile::write(const char* data, qsizetype size)
{
    while (size > 0) {
        // WriteFile takes a DWORD count, so each call gets at most 2^30 bytes: 3 GiB, for example,
        // is written in three calls, and a partial write simply continues the loop.
        const DWORD chunk = DWORD(std::min<qsizetype>(size, qsizetype(1) << 30));
        DWORD written = 0;
        if (!WriteFile(asHandle(handle_), data, chunk, &written, nullptr))
            return fail(GetLastError());
        if (written == 0)
            return fail(0);
        data += written;
        size -= written;
    }
    return true;
}

bool OutputFile::close()
{
    const HANDLE file = asHandle(handle_);
    // The handle is marked closed before CloseHandle, so the destructor never closes it again,
    // even when closing fails.
    handle_ = -1;
    if (!CloseHandle(file))
        return fail(GetLastError());
    return true;
}

} // namespace platform
