// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"
#include "import/sources/XmlDocument.h"

#include <QString>

#include <optional>

namespace import {

// Whether a folder holds USX books (*.usx) and no USFM ones, which the USFM reader takes.
bool holdsUsxBooks(const QString& folder);

// A USX book (USX 3 with verse and chapter milestones, or USX 2 with plain numbers), or a folder
// of them (*.usx), one book each, named by its <book code>. Verse text is decided by the same
// style tables as USFM's markers: notes, figures, sidebars, headings, titles and introductions are
// left out, and leaving them out never adds a space. onBook hears each book's English name. The
// books go into `text` (and on to its sink).
void readUsx(const QString& path, ScriptureText& text, const BookProgress& onBook);

// The canon index (-1 for another book) that a USX file's <book code> names, from its first
// kilobytes; nullopt when they name none.
std::optional<int> usxBookOfHead(const QString& path);

// One book from a document already loaded, added to `text`.
void readUsxBook(const XmlDocument& document, ScriptureText& text, const BookProgress& onBook = {});

} // namespace import
