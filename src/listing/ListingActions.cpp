// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/ListingActions.h"

#include "listing/LineWrap.h"
#include "listing/ResultTexts.h"

#include <optional>
#include <utility>

namespace listing {

namespace {
const QString crlf = QStringLiteral("\r\n");
} // namespace

void passageLookup(store::Query& query, const store::PassageRequest& request, const LookupSettings& settings,
                   ActionTarget& target)
{
    query.close();
    // Built here and handed to the window once; see appendResultLines for its line rule.
    QString listing;
    if (settings.lookupHeadingAndStatus)
        listing += headingLine(request) + crlf;

    try {
        query.setStatement(store::passageLookupStatement(settings.editionTable, settings.bookMatch, request));
        // The count right after opening: only the first rowset has arrived, at most its worth.
        appendResultLines(query, listing, [&](int firstCount) { target.setCountLabel(countLabelText(firstCount)); });
        const int rows = query.recordCount();
        query.close();
        // The first value undercounts any result longer than one rowset; show the real one.
        target.setCountLabel(countLabelText(rows));
        target.setStatusLabel(lookupStatusText(request));
        // In the listing's own buffer: a whole edition's listing is never held twice.
        addLineBreaksInPlace(listing, settings.lookupWrapLimit);
    } catch (...) {
        query.close();
        target.setListingText(listing);
        throw;
    }
    target.setListingText(std::move(listing));
}

void verseSearch(store::Query& query, const store::PassageRequest& request, const LookupSettings& settings,
                 ActionTarget& target)
{
    query.close();
    QString listing;

    // The count label is due after every row, but nobody sees it before the action ends, so
    // it is set once: at the end, or at a failure with the value of the last finished row.
    // Lines stay only in whole rowsets, so a listing with lines when a later rowset fails holds
    // exactly the rows counted so far; a first rowset that fails, or a missing column, leaves
    // no line and no count.
    std::optional<int> count;
    try {
        query.setStatement(store::verseSearchStatement(settings.editionTable, request));
        appendResultLines(query, listing, [](int) {});
        count = query.recordCount(); // "0" when nothing matched, not the previous action's count
        query.close();
        target.setCountLabel(countLabelText(*count));
        target.setStatusLabel(searchStatusText(request));
        addLineBreaksInPlace(listing, settings.searchWrapLimit);
    } catch (...) {
        query.close();
        if (!count && !listing.isEmpty())
            count = query.recordCount();
        if (count)
            target.setCountLabel(countLabelText(*count));
        target.setListingText(listing);
        throw;
    }
    target.setListingText(std::move(listing));
}

} // namespace listing
