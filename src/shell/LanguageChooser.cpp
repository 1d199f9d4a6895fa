// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/LanguageChooser.h"

#include "store/EditionCatalogue.h"

#include <QStringView>

#include <utility>

namespace shell {

namespace {

const QString messagePrefix = QStringLiteral("Anda menggunakan B.");

// The confirmation names the language as the list does, except where the language has another
// name in it.
constexpr std::pair<QStringView, QStringView> namesInMessage[] = {
    {u"bible_hindi", u"India"},
};

QString nameInMessage(const store::Edition& edition)
{
    for (const auto& [table, name] : namesInMessage)
        if (table == edition.table)
            return name.toString();
    return edition.chooserName.toString();
}

std::vector<ChooserEntry> entriesOfTheCatalogue()
{
    std::vector<ChooserEntry> entries;
    for (const store::Edition& edition : store::editionCatalogue) {
        // The main window's own edition shows no window: the main window is up already.
        const bool mainWindowsEdition = &edition == &store::editionCatalogue.front();
        entries.push_back({edition.chooserName.toString(), messagePrefix + nameInMessage(edition),
                           mainWindowsEdition ? QString() : edition.window.toString()});
    }
    return entries;
}

} // namespace

const std::vector<ChooserEntry>& chooserEntries()
{
    static const std::vector<ChooserEntry> entries = entriesOfTheCatalogue();
    return entries;
}

} // namespace shell
