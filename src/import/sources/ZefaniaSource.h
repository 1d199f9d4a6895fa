// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"
#include "import/sources/XmlDocument.h"

#include <QString>

namespace import {

// Zefania: BIBLEBOOK bnumber / CHAPTER cnumber / VERS vnumber; notes, cross references and
// media left out. A verse range (vnumber="3-4") is one row under its first verse.
// The books go into `text` (and on to its sink).
void readZefania(const XmlDocument& document, ScriptureText& text, const BookProgress& onBook);
ScriptureText readZefania(const XmlDocument& document, const BookProgress& onBook);

} // namespace import
