#include "listing/ListingActions.h"

#include "listing/LineWrap.h"
#include "listing/ListingText.h"
#include "listing/ResultTexts.h"

#include <optional>
#include <utility>

namespace listing {

namespace {

// Reads the current row's four values in their fixed order and appends its result line.
void appendResultLine(store::Query& query, ListingText& listing)
{
    const QString book = query.fieldByName(u"Book");
    const QString chapter = query.fieldByName(u"Chapter");
    const QString versecount = query.fieldByName(u"Versecount");
    const QString verse = query.fieldByName(u"verse");
    listing.append(resultLine(book, chapter, versecount, verse));
}

} // namespace

void passageLookup(store::Query& query, const store::PassageRequest& request, const LookupSettings& settings,
                   ActionTarget& target)
{
    query.close();
    ListingText listing;
    if (settings.lookupHeadingAndStatus)
        listing.append(headingLine(request));

    QString wrapped;
    try {
        query.setStatement(store::passageLookupStatement(settings.editionTable, settings.bookMatch, request));
        query.open();
        // Only the first rowset has arrived here, so this reads at most one rowset's worth.
        target.setCountLabel(countLabelText(query.recordCount()));
        while (!query.eof()) {
            appendResultLine(query, listing);
            query.next();
        }
        const int rows = query.recordCount();
        query.close();
        // The first value undercounts any result longer than one rowset; show the real one.
        target.setCountLabel(countLabelText(rows));
        target.setStatusLabel(lookupStatusText(request));
        wrapped = addLineBreaks(listing.text(), settings.lookupWrapLimit);
    } catch (...) {
        query.close();
        target.setListingText(listing.text());
        throw;
    }
    target.setListingText(std::move(wrapped));
}

void verseSearch(store::Query& query, const store::PassageRequest& request, const LookupSettings& settings,
                 ActionTarget& target)
{
    query.close();
    ListingText listing;

    // The count label is due after every row, but nobody sees it before the action ends, so
    // it is set once: at the end, or at a failure with the value of the last finished row.
    std::optional<int> count;
    QString wrapped;
    try {
        query.setStatement(store::verseSearchStatement(settings.editionTable, request));
        query.open();
        while (!query.eof()) {
            appendResultLine(query, listing);
            query.next();
            count = query.recordCount();
        }
        count = query.recordCount(); // "0" when nothing matched, not the previous action's count
        query.close();
        target.setCountLabel(countLabelText(*count));
        target.setStatusLabel(searchStatusText(request));
        wrapped = addLineBreaks(listing.text(), settings.searchWrapLimit);
    } catch (...) {
        query.close();
        if (count)
            target.setCountLabel(countLabelText(*count));
        target.setListingText(listing.text());
        throw;
    }
    target.setListingText(std::move(wrapped));
}

} // namespace listing
