// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QStringView>

#include <span>

namespace shell {

// One entry of the main window's language chooser: the message that confirms the choice, and
// the language window shown afterwards (none for the main window's own edition).
struct ChooserEntry {
    QStringView text;
    QStringView message;
    QStringView instanceName; // empty: no window is shown
};

// The 26 entries in the order of the list.
std::span<const ChooserEntry> chooserEntries();

inline constexpr char16_t chooserPrompt[] = u"Pilih bahasa";
inline constexpr char16_t noLanguageChosen[] = u"Silakan pilih bahasa.";

} // namespace shell
