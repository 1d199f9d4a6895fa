// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/FileWriter.h"

#include "platform/OperatingSystem.h"

#include <stdexcept>
#include <string>

namespace listing {

namespace {

// The path as the user chose it in the system's dialog, and the system's own reason.
[[noreturn]] void throwCannotCreate(const QString& path, const platform::OutputFile& file)
{
    throw std::runtime_error("Cannot create file \"" + platform::nativePath(path).toStdString() + "\". "
                             + file.errorText().toStdString());
}

[[noreturn]] void throwWriteError(const platform::OutputFile& file)
{
    if (file.errorText().isEmpty())
        throw std::runtime_error("Stream write error");
    throw std::runtime_error("Stream write error: " + file.errorText().toStdString());
}

} // namespace

void writeFile(const QString& path, QByteArrayView bytes)
{
    platform::OutputFile file;
    if (!file.open(path))
        throwCannotCreate(path, file);
    if (!file.write(bytes.data(), bytes.size()))
        throwWriteError(file);
    if (!file.close())
        throwWriteError(file);
}

} // namespace listing
