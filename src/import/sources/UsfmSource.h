// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace import {

// Whether an existing file is a USFM book rather than XML: named *.usfm or *.sfm, or starting
// with a backslash marker (a book saved as .txt, say).
bool isUsfmFile(const QString& path);

// A USFM book file, or a folder of them (*.usfm, *.sfm), one book each, named by its \id line.
// A verse's text is the text between its markers: footnotes, cross references, figures,
// headings, titles, introductions, milestones and word attributes are left out, and leaving
// them out never adds a space. onBook hears each book's English name as it is read. The books go
// into `text` (and on to its sink).
void readUsfm(const QString& path, ScriptureText& text, const BookProgress& onBook);

// The canon index (-1 for another book) that a USFM file's \id line names, from its first
// kilobytes; nullopt when they name none.
std::optional<int> usfmBookOfHead(const QString& path);

// One book from bytes already read, added to `text`; `name` stands for the file in messages.
void readUsfmBook(const QString& name, const QByteArray& bytes, ScriptureText& text, const BookProgress& onBook = {});

} // namespace import
