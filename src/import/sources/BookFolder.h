// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace import {

// The files of a folder of books (USFM, USX) in the canonical order of the books they hold, so
// that they are read and written one book at a time. `bookOf` learns a file's book cheaply from
// its head: a canon index, -1 for a book outside the 66, nullopt when the head does not say.
// Files outside the 66 and those whose head says nothing come first, in name order (the latter
// may hold any book, and then text.booksToCome is left unknown); the rest follow by their
// books, files of one book in name order. Sets text.booksToCome.
QStringList inCanonicalOrder(const QStringList& files, ScriptureText& text,
                             const std::function<std::optional<int>(const QString&)>& bookOf);

} // namespace import
