// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <vector>

namespace shell {

// One entry of the main window's language chooser: the message that confirms the choice, and
// the language window shown afterwards (none for the main window's own edition).
struct ChooserEntry {
    QString text;
    QString message;
    QString instanceName; // empty: no window is shown
};

// One entry per edition of the store's catalogue, in its order.
const std::vector<ChooserEntry>& chooserEntries();

inline constexpr char16_t chooserPrompt[] = u"Pilih bahasa";
inline constexpr char16_t noLanguageChosen[] = u"Silakan pilih bahasa.";

} // namespace shell
