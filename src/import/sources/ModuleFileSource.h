// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"

#include <QString>

#include <optional>

namespace import {

// The Bible apps' module files: SQLite databases, each app with its own tables and markup.
enum class ModuleFileKind {
    ESword,  // .bblx: Bible (Book, Chapter, Verse, Scripture in RTF), Details
    MySword, // .bbl.mybible: Bible (Book, Chapter, Verse, Scripture with GBF-like tags), Details
    MyBible, // .SQLite3: verses (book_number, chapter, verse, text), info, books
};

// "e-Sword module", "MySword module", "MyBible module".
QString moduleFileKindName(ModuleFileKind kind);

// Whether an existing file is to be read as a module file: named as one (.bblx, .mybible,
// .SQLite3) or an SQLite database by its first bytes.
bool isModuleFile(const QString& path);

// The kind of a module file by its tables (its name only tells e-Sword from MySword, whose tables
// are alike, where the markup does not). Throws ImportError for an encrypted or damaged file, or
// a database that is no Bible module.
ModuleFileKind moduleFileKindOf(const QString& path);

// The whole module, opened read-only with SQLite's defences for files from elsewhere; nothing is
// written beside it. Books numbered outside the 66 are kept under their own names.
// `kind`, if given, hears which app's module it was. The books go into `text` (and on to its sink).
void readModuleFile(const QString& path, ScriptureText& text, const BookProgress& onBook, ModuleFileKind* kind = nullptr);

} // namespace import
