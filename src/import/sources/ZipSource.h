// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"
#include "import/sources/SwordLibrary.h"
#include "import/sources/ZipArchive.h"

#include <QString>

#include <optional>

namespace import {

// A zip as it is downloaded: a DBL text bundle, a zip of USFM or USX books, a SWORD module zip,
// or a zip of one OSIS or Zefania file, found by what it holds. It is unpacked, within `limits`,
// into a private temporary folder that is gone again when reading ends, however it ends, and the
// folder is read by the reader of its format. `module` picks one of several SWORD Bible modules.
// `format` receives what kind of zip it was. With a sink in `text`, each book is handed over as
// it is read, while the folder is still there.
void readZip(const QString& path, const QString& module, ScriptureText& text, const BookProgress& onBook, QString* format,
             ZipLimits limits = {});
// The same, the whole text kept.
ScriptureText readZip(const QString& path, const QString& module, const BookProgress& onBook, QString* format,
                      ZipLimits limits = {});

// "modules.zip/KJV": a SWORD module chosen inside a zip.
std::optional<ModuleChoice> zipModuleChoice(const QString& name);

} // namespace import
