// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"
#include "import/sources/XmlDocument.h"

#include <QString>

#include <optional>

namespace import {

// OSIS: verses as containers (<verse osisID>) or milestones (<verse sID/> .. <verse eID/>);
// notes, titles and speaker labels left out. A verse that covers a range ("Ps.23.3 Ps.23.4")
// is one row under its first verse. A book name OSIS does not know is refused.
// The books go into `text` (and on to its sink).
void readOsis(const XmlDocument& document, ScriptureText& text, const BookProgress& onBook);
ScriptureText readOsis(const XmlDocument& document, const BookProgress& onBook);

// The text of one verse as a SWORD module made from OSIS stores it (a fragment, its containers
// turned into milestones), read by the same rules as an OSIS file. The headings filed before a
// verse and whatever follows the end of its book (a glossary) are not verse text. nullopt, with
// the parser's message in `problem`, when the entry is not well-formed.
std::optional<QString> osisEntryText(QStringView entry, QString* problem);

} // namespace import
