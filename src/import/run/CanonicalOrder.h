// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace import {

// Puts the books of the 66 that a source hands over into canonical order, Genesis to Revelation,
// books of one index in the order they came (as a stable sort of the whole source would). Only
// the books that come early are held back, each until no book of a lower index is still to come
// (what the reader foresaw in ScriptureText::booksToCome), so that memory is bounded by the books
// that are out of order rather than by the source.
class CanonicalOrder {
public:
    explicit CanonicalOrder(std::function<void(SourceBook&&)> write) : write_(std::move(write)) {}

    // `toCome` is read with the first book: the source's forecast, nullopt for none.
    void take(const std::optional<std::vector<int>>& toCome, SourceBook&& book);
    // At the end of the source: the books still held, in order.
    void finish();
    // How many books are held back now.
    std::size_t held() const { return held_.size(); }

private:
    void release();

    std::function<void(SourceBook&&)> write_;
    bool started_ = false;
    std::multiset<int> toCome_;
    std::multimap<int, SourceBook> held_;
    int lastWritten_ = -1;
};

} // namespace import
