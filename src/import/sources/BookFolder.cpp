// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/BookFolder.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace import {

// Files with a canon index go last, sorted by it; the rest keep their given order ahead of them.
QStringList inCanonicalOrder(const QStringList& files, ScriptureText& text,
                             const std::function<std::optional<int>(const QString&)>& bookOf)
{
    QStringList first;
    std::vector<std::pair<int, QString>> canon;
    bool allKnown = true;
    for (const QString& file : files) {
        const std::optional<int> book = bookOf(file);
        // A head naming a book outside the 66 (-1) still counts as known; only nullopt clears
        // allKnown.
        allKnown = allKnown && book.has_value();
        if (book && *book >= 0)
            canon.emplace_back(*book, file);
        else
            first << file;
    }
    // Stable, so files of one book keep their given order.
    std::stable_sort(canon.begin(), canon.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [book, file] : canon)
        first << std::move(file);
    // Files read by index leave no lower book to come, so an empty forecast lets each book go on
    // unheld.
    if (allKnown)
        text.booksToCome = std::vector<int>();
    return first;
}

} // namespace import
