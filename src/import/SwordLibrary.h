// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/Progress.h"
#include "import/ScriptureText.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace sword {
class SWMgr;
class SWModule;
}

namespace import {

struct ModuleInfo {
    QString name;
    QString language;
    QString description;
};

// The installed SWORD modules (the system's and the user's own module folders). OSIS modules are
// read from their stored entries by this program's OSIS rules, so that a module gives the rows its
// OSIS file gives, whatever its conf says; ThML and GBF modules through SWORD's own plain
// rendering with notes, headings, cross references, Strong's numbers and morphology switched off.
class SwordLibrary {
public:
    SwordLibrary();
    ~SwordLibrary();
    SwordLibrary(const SwordLibrary&) = delete;
    SwordLibrary& operator=(const SwordLibrary&) = delete;

    std::vector<ModuleInfo> bibleModules();
    bool hasModule(const QString& name);
    // Every verse of every book of the module; the callback hears each book as it starts.
    ScriptureText read(const QString& name, const BookProgress& onBook);

    // The 66 book names in a SWORD locale ("de", "zh_Hant"), or nullopt when SWORD has no such
    // locale. English ("en") is SWORD's own names.
    static std::optional<QStringList> localeBookNames(const QString& locale);
    // One book's name in a locale, for books outside the 66.
    static QString localeBookName(const QString& locale, const QString& englishName);
    // The locales SWORD found, sorted; what a user may give as --book-names.
    static QStringList localeNames();

private:
    std::unique_ptr<sword::SWMgr> manager_;
};

} // namespace import
