// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"

#include <QString>

#include <memory>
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
    QString folder; // the library folder it was found in (the one holding its mods.d/)
};

// The installed SWORD modules (the system's and the user's own module folders). OSIS modules are
// read from their stored entries by this program's OSIS rules, so that a module gives the rows its
// OSIS file gives, whatever its conf says; ThML and GBF modules through SWORD's own plain
// rendering with notes, headings, cross references, Strong's numbers and morphology switched off.
class SwordSource {
public:
    SwordSource();
    // Only the modules in `folder` (which holds mods.d/), none of the system's or the user's: a
    // module unpacked from a zip, read as SWORD front ends install it.
    explicit SwordSource(const QString& folder);
    ~SwordSource();
    SwordSource(const SwordSource&) = delete;
    SwordSource& operator=(const SwordSource&) = delete;

    std::vector<ModuleInfo> bibleModules();
    bool hasModule(const QString& name);
    // The folder (or file stem) a module's data is read from, as SWORD resolved its DataPath.
    QString dataPathOf(const QString& name);
    // Every verse of every book of the module, into `text` (and on to its sink); the callback
    // hears each book as it starts.
    void read(const QString& name, ScriptureText& text, const BookProgress& onBook);

private:
    QString folder_;
    std::unique_ptr<sword::SWMgr> manager_;
};

// A stored OSIS entry with the spaces its source lost after notes and added words put back
// (see the definition for where a loss is sure).
QString restoreLostSpaces(QString entry);

} // namespace import
