// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

namespace import {

// Where SWORD keeps its modules and book names differs by system (one file per platform).

// Called once before SWORD is first used, so that it finds the program's own folders.
void findSwordFolders();
// How a user gets more SWORD modules here: the closing lines of --help.
QString moreModulesHelp();
// What --list says when there is no Bible module.
QString noModulesNote();

} // namespace import
