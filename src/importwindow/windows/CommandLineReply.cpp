// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/CommandLineReply.h"

#include "importwindow/ImportWindow.h"

#include <QByteArray>

#include <windows.h>

namespace importwindow {

namespace {

const wchar_t* wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// A handle the caller gave us for this stream: a file or a pipe (`> help.txt`, a script).
// A windowed program started from a console gets none.
bool writeRedirected(DWORD stream, const QString& text)
{
    const HANDLE handle = GetStdHandle(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN)
        return false;
    if (GetFileType(handle) == FILE_TYPE_CHAR) {
        DWORD written = 0;
        if (WriteConsoleW(handle, wide(text), DWORD(text.size()), &written, nullptr))
            return true;
    }
    const QByteArray bytes = text.toUtf8();
    DWORD written = 0;
    return WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr) && written == DWORD(bytes.size());
}

// The console of the command prompt that started the window, which does not wait for it: the
// prompt may come back before the text, as with any windowed program that writes there.
bool writeToParentConsole(const QString& text)
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
    bool written = false;
    if (console != INVALID_HANDLE_VALUE) {
        // A new line first: the prompt has usually been printed again meanwhile.
        const QString shown = QLatin1Char('\n') + QString(text).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        DWORD count = 0;
        written = WriteConsoleW(console, wide(shown), DWORD(shown.size()), &count, nullptr);
        CloseHandle(console);
    }
    FreeConsole();
    return written;
}

} // namespace

void replyOnCommandLine(ReplyKind kind, const QString& text)
{
    if (writeRedirected(kind == ReplyKind::Help ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE, text))
        return;
    if (writeToParentConsole(text))
        return;
    // Started from the Start menu or a shortcut with words added: nowhere to write but a box.
    const UINT icon = kind == ReplyKind::Help ? MB_ICONINFORMATION : MB_ICONERROR;
    MessageBoxW(nullptr, wide(text), wide(importWindowTitle()), MB_OK | icon);
}

} // namespace importwindow
