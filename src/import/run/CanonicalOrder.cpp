// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/run/CanonicalOrder.h"

#include "import/Canon.h"
#include "import/ImportError.h"

namespace import {

void CanonicalOrder::take(const std::optional<std::vector<int>>& toCome, SourceBook&& book)
{
    if (!started_) {
        started_ = true;
        if (toCome) {
            toCome_.insert(toCome->begin(), toCome->end());
        } else {
            // Nothing foreseen: any book of the 66 may still come.
            for (int i = 0; i < canonBookCount; ++i)
                toCome_.insert(i);
        }
    }
    const int index = book.canonIndex;
    if (const auto due = toCome_.find(index); due != toCome_.end())
        toCome_.erase(due);
    held_.emplace(index, std::move(book));
    release();
}

void CanonicalOrder::release()
{
    while (!held_.empty() && (toCome_.empty() || *toCome_.begin() >= held_.begin()->first)) {
        auto first = held_.extract(held_.begin());
        // A reader that foresaw its books wrongly would put rows out of order without a word.
        if (first.key() < lastWritten_)
            fail(QStringLiteral("internal error: %1 came after a later book, against its source's forecast")
                     .arg(first.mapped().osisId));
        lastWritten_ = first.key();
        write_(std::move(first.mapped()));
    }
}

void CanonicalOrder::finish()
{
    toCome_.clear();
    release();
}

} // namespace import
