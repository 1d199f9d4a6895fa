// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "store/Query.h"
#include "store/Statements.h"

#include <QString>

namespace listing {

// Where the verse search shows its listing while the rows are still being read: the search
// reads on a thread of its own, so that showing one piece overlaps reading the next.
class ListingSink {
public:
    virtual ~ListingSink() = default;
    // On the action's thread, in order: the wrapped listing, each piece but the last ending with
    // the LF of a line end. A piece that fails to show must leave nothing of itself shown.
    virtual void show(const QString& piece) = 0;
    // On the action's thread, after the last piece, when the search succeeded; after the labels.
    virtual void finish() = 0;
    // On the action's thread, when the search failed after pieces were shown: returns the
    // pieces shown whole, one after the other, exactly as they were given (the search keeps no
    // other copy of them). setListingText follows, with what the failure leaves.
    virtual QString abandon() = 0;
};

// The parts of a reading window that the passage lookup and the verse search write: the
// listing, the count label and the status label.
class ActionTarget {
public:
    virtual ~ActionTarget() = default;
    // A target that can show the search's listing as it is read; by default the search gives
    // the whole listing to setListingText.
    virtual ListingSink* listingSink() { return nullptr; }
    // The whole listing text, CR LF after every line, given once per action: wrapped when the
    // action succeeds, as written so far when it fails. A search whose sink got its listing
    // gives it here only when it fails.
    virtual void setListingText(QString text) = 0;
    virtual void setCountLabel(const QString& text) = 0;
    virtual void setStatusLabel(const QString& text) = 0;
};

// What the two actions take from the window's row of the reading window table.
struct LookupSettings {
    QString editionTable;
    store::BookMatch bookMatch = store::BookMatch::Exact;
    bool lookupHeadingAndStatus = true; // the lookup writes its heading line
    int lookupWrapLimit = 0;
    int searchWrapLimit = 0;
};

// The lookup button's action: lists the requested passage. Writes the heading line (when the window has
// one), sets the count label right after opening and again from the final record count after
// the last row, sets the status label, and wraps with the lookup wrap limit.
//
// Both actions throw store::StoreError (or whatever else fails) and show nothing. A failure
// stops the action where it happens: the query is closed, the listing keeps what was written
// so far (unwrapped), and labels not yet set keep their previous texts.
void passageLookup(store::Query& query, const store::PassageRequest& request, const LookupSettings& settings,
                   ActionTarget& target);

// The search button's action: lists every verse whose text contains the search text. The count label shows
// the record count after every row ("0" when nothing matches); the status label names the
// search text; wraps with the search wrap limit. The rows are read on a second thread, which uses
// the query (and its connection) until the action returns; the target is written on this one.
void verseSearch(store::Query& query, const store::PassageRequest& request, const LookupSettings& settings,
                 ActionTarget& target);

} // namespace listing
