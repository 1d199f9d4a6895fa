// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/SwordFolders.h"

namespace import {

// The system's libsword reads /usr/share/sword and ~/.sword from any folder.
void findSwordFolders() {}

QString moreModulesHelp()
{
    return QStringLiteral("More SWORD modules: installmgr (package libsword-utils), e.g. installmgr -r CrossWire and\n"
                          "installmgr -ri CrossWire MODULE.\n");
}

QString noModulesNote()
{
    return QStringLiteral("No SWORD Bible modules are installed (Debian: sword-text-*; others: installmgr).\n");
}

} // namespace import
