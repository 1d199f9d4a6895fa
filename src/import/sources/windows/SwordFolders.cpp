// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/SwordFolders.h"

#include <QCoreApplication>
#include <QDir>

#include <stdlib.h>

namespace import {

namespace {

QString programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

} // namespace

// The importer's locales.d and mods.d sit beside it. SWORD looks in the folder it runs in first,
// then in SWORD_PATH, so pointing SWORD_PATH there (when the user has not) lets a run from any
// folder find them, and a run inside a SWORD folder still reads that one.
void findSwordFolders()
{
    if (qEnvironmentVariableIsSet("SWORD_PATH"))
        return;
    // SWORD reads its variables through _wgetenv, so the wide environment is the one to set.
    const std::wstring setting = L"SWORD_PATH=" + programFolder().toStdWString();
    _wputenv(setting.c_str());
}

QString moreModulesHelp()
{
    return QStringLiteral("More SWORD modules: a module's .conf file goes into mods.d in %1,\n"
                          "its files under modules as the .conf file's DataPath says.\n")
        .arg(programFolder());
}

QString noModulesNote()
{
    return QStringLiteral("No SWORD Bible modules are installed (a module goes into mods.d and modules in %1).\n")
        .arg(programFolder());
}

} // namespace import
