// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace import {

// A failure the user can act on: one line, shown after the program's name; the file is unchanged.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fail(const QString& message)
{
    throw ImportError(message.toStdString());
}

// Ctrl+C or a termination request, seen between two verses or two rows.
class Interrupted : public std::runtime_error {
public:
    Interrupted() : std::runtime_error("interrupted") {}
};

} // namespace import
