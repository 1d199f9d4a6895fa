// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/ListingActions.h"

#include "listing/LineWrap.h"
#include "listing/ResultTexts.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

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

namespace {

// The pieces the reading thread hands over, in order, until it says there are no more.
class PieceQueue {
public:
    void push(QString piece)
    {
        bool awaited = false;
        {
            const std::lock_guard lock(mutex_);
            pieces_.push_back(std::move(piece));
            awaited = pieces_.size() >= awaited_;
        }
        if (awaited)
            ready_.notify_one();
    }
    void close()
    {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_one();
    }
    // The next piece. When none is queued, waits until enough are, or until no more will come:
    // a thread that shows pieces faster than they come is woken once for several.
    std::optional<QString> pop(std::size_t enough = 1)
    {
        std::unique_lock lock(mutex_);
        if (pieces_.empty()) {
            awaited_ = enough;
            ready_.wait(lock, [&] { return closed_ || pieces_.size() >= awaited_; });
        }
        if (pieces_.empty())
            return std::nullopt;
        QString piece = std::move(pieces_.front());
        pieces_.pop_front();
        return piece;
    }

    // A piece shown and let go of: its buffer serves a later piece, unless the one who showed it
    // still holds it. Fresh buffers would cost a page fault every few hundred rows, since the
    // heap hands the pages of freed blocks back to the system.
    void giveBack(QString shownPiece)
    {
        if (!shownPiece.isDetached())
            return;
        const std::lock_guard lock(mutex_);
        spares_.push_back(std::move(shownPiece));
    }
    // The buffer of a piece given back, empty, or a new one.
    QString spare()
    {
        QString buffer;
        {
            const std::lock_guard lock(mutex_);
            if (spares_.empty())
                return buffer;
            buffer = std::move(spares_.back());
            spares_.pop_back();
        }
        buffer.resize(0); // keeps its room
        return buffer;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<QString> pieces_;
    std::vector<QString> spares_;
    std::size_t awaited_ = 1;
    bool closed_ = false;
};

// For a target without a sink: the pieces make up the listing it is given whole.
class WholeListing final : public ListingSink {
public:
    explicit WholeListing(ActionTarget& target) : target_(target) {}
    void show(const QString& piece) override { listing_ += piece; }
    void finish() override { target_.setListingText(std::exchange(listing_, {})); }
    QString abandon() override { return std::exchange(listing_, {}); }

private:
    ActionTarget& target_;
    QString listing_;
};

// Thrown on the reading thread when the action's thread has given up.
struct ReadingStopped {};

// The first piece goes as soon as a rowset is in, so that showing starts at once; later ones
// gather this many units. A piece's buffer (a quarter more) stays under the size from which the
// heap gives a block pages of its own, fresh ones every time (128 KiB, set at start on glibc).
constexpr qsizetype laterPieceUnits = 32 * 1024;
// After the first piece, a window's thread that has shown every piece waits for this many: each
// wake-up costs both threads some microseconds, and a wake-up for every piece added about a
// tenth to a whole edition's search.
constexpr std::size_t piecesAwaited = 4;

} // namespace

void verseSearch(store::Query& query, const store::PassageRequest& request, const LookupSettings& settings,
                 ActionTarget& target)
{
    query.close();
    WholeListing wholeListing(target);
    ListingSink& sink = target.listingSink() ? *target.listingSink() : wholeListing;

    // Written by the reading thread only, until it has ended. The rows are read into rows and
    // wrapped from there into wrapped, which goes to the sink a piece at a time; what has been
    // wrapped leaves rows at once, so neither ever holds more than a piece or a rowset. A
    // failure leaves the rows read so far unwrapped: the pieces given back by the sink, those
    // still on their way and wrapped, unwrapped again, then the rest of rows.
    QString rows;
    LineWrapStream wrap(settings.searchWrapLimit);
    QString wrapped;
    // The count label is due after every row, but nobody sees it before the action ends, so
    // it is set once: at the end, or at a failure with the value of the last finished row.
    // Lines stay only in whole rowsets, so a listing with lines when a later rowset fails holds
    // exactly the rows counted so far; a first rowset that fails, or a missing column, leaves
    // no line and no count.
    std::optional<int> count;
    std::exception_ptr failure;
    PieceQueue pieces;
    std::atomic<bool> stop{false};

    std::thread reader([&] {
        try {
            query.setStatement(store::verseSearchStatement(settings.editionTable, request));
            bool anyHandedOver = false;
            const auto handOver = [&](bool last) {
                qsizetype end = wrapped.size();
                if (!last) {
                    if (anyHandedOver && end < laterPieceUnits)
                        return;
                    end = wrapped.lastIndexOf(u'\n') + 1;
                }
                if (end == 0)
                    return;
                // The piece keeps the buffer; only the part after its last line end is copied.
                QString next = pieces.spare();
                next.reserve(laterPieceUnits + laterPieceUnits / 4);
                next.append(QStringView(wrapped).sliced(end));
                QString piece = std::exchange(wrapped, std::move(next));
                piece.truncate(end);
                anyHandedOver = true;
                pieces.push(std::move(piece));
            };
            appendResultLines(
                query, rows, [](int) {},
                [&](QStringView soFar) {
                    if (stop.load(std::memory_order_relaxed))
                        throw ReadingStopped{};
                    wrap.wrapMore(soFar, wrapped);
                    handOver(false);
                    return wrap.release();
                });
            count = query.recordCount(); // "0" when nothing matched, not the previous action's count
            query.close();
            wrap.wrapRest(rows, wrapped);
            rows = QString();
            handOver(true);
        } catch (...) {
            failure = std::current_exception();
        }
        pieces.close();
    });

    bool shown = false;
    // The piece being shown: if showing it fails, it is still to be listed.
    QString notShown;
    try {
        for (std::size_t enough = 1; std::optional<QString> piece = pieces.pop(enough); enough = piecesAwaited) {
            notShown = std::move(*piece);
            sink.show(notShown);
            shown = true;
            pieces.giveBack(std::exchange(notShown, {}));
        }
    } catch (...) {
        // Showing failed: the reader stops at its next rowset, and this failure is the one told.
        stop = true;
        reader.join();
        failure = std::current_exception();
    }
    if (reader.joinable())
        reader.join();

    if (failure) {
        query.close();
        QString written = shown ? sink.abandon() : QString();
        written += notShown;
        notShown = QString();
        while (std::optional<QString> piece = pieces.pop())
            written += *piece;
        written += wrapped;
        wrapped = QString();
        QString listing = wrap.unwrapped(std::move(written));
        listing += rows;
        rows = QString();
        if (!count && !listing.isEmpty())
            count = query.recordCount();
        if (count)
            target.setCountLabel(countLabelText(*count));
        target.setListingText(std::move(listing));
        std::rethrow_exception(failure);
    }
    target.setCountLabel(countLabelText(*count));
    target.setStatusLabel(searchStatusText(request));
    sink.finish();
}

} // namespace listing
