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

// SWORD adds the modules of the user's own folder to those it finds: sword (or .sword) in HOME,
// or in APPDATA where HOME is not set, that is %APPDATA%\Sword. Unlike the program's folder under
// Program Files, it needs no administrator.
QString userSwordFolder()
{
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        home = qEnvironmentVariable("APPDATA");
    if (home.isEmpty())
        return QStringLiteral("%APPDATA%\\Sword");
    return QDir::toNativeSeparators(QDir(home).filePath(QStringLiteral("Sword")));
}

} // namespace

// The importer's locales.d and mods.d sit beside it. SWORD looks in the folder it runs in first,
// then in SWORD_PATH, so pointing SWORD_PATH there (when the user has not) lets a run from any
// folder find them, and a run inside a SWORD folder still reads that one. Having found a mods.d,
// SWORD adds the user's own folder.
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
    return QStringLiteral("More SWORD modules: a module's .conf file goes into %1\\mods.d, its files into\n"
                          "%1 as the .conf file's DataPath says (e.g. %1\\modules\\texts\\ztext\\NAME).\n")
        .arg(userSwordFolder());
}

QString noModulesNote()
{
    return QStringLiteral("No SWORD Bible modules are installed (a module goes into mods.d and modules in %1).\n")
        .arg(userSwordFolder());
}

} // namespace import
