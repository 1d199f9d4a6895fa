// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"

#include <QString>

#include <optional>

namespace import {

class SwordSource;

// A SWORD library folder (one holding mods.d/ and modules/, as ~/.sword is) named as a source. It
// is read alone, never with the system's modules, so that a program run with other rights (the
// import window's importer through pkexec, as root) reads exactly the user's module.

// Whether `folder` is a SWORD library folder.
bool isSwordLibrary(const QString& folder);

// "CONTAINER/MODULE": a SWORD module chosen inside a library folder or a zip, when `name` names
// no file itself.
struct ModuleChoice {
    QString container;
    QString module;
};
// `name` split at its last slash, when it names nothing itself and the module's part is not empty.
std::optional<ModuleChoice> splitModuleChoice(const QString& name);
// "~/.sword/KJV": a module chosen in a library folder.
std::optional<ModuleChoice> swordLibraryChoice(const QString& name);

// Reads `module` (or the folder's one Bible module when empty) from the library `folder`. Every
// conf is checked first, as a zip's are, and the module's files must lie inside the folder: with
// root's rights SWORD would otherwise read whatever a conf or a link points it to.
void readSwordLibrary(const QString& folder, const QString& module, ScriptureText& text, const BookProgress& onBook);

// A conf that points SWORD outside its `container` ("zip" or "folder") is refused.
void checkSwordConf(const QString& file, const QString& shownName, const QString& container);

// The Bible module `module` of `sword`, or its only one when `module` is empty; a refusal names
// the container as `shownName`.
QString chooseModule(SwordSource& sword, const QString& shownName, const QString& module);

} // namespace import
