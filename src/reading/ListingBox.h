#pragma once

#include <QString>
#include <QStringView>

class QPlainTextEdit;

namespace reading {

// How a listing is shown in its box, a QPlainTextEdit without line wrapping.
//
// The box keeps one text block per paragraph, and filling a document costs a few microseconds
// per block: a whole edition wrapped at 80 (some 100,000 lines) would take a third of a second
// as one block per line. So the box gets its lines in blocks of linesPerBlock, with a line
// separator (U+2028) between the lines of one block. On screen the lines stand exactly as
// separate blocks would: the box breaks no line itself, and each block is told its line count
// up front, so the scroll range is exact from the start.
inline constexpr int linesPerBlock = 32;

// Every line end of the listing (CR LF, or the lone CR or LF that a hard cut leaves) becomes
// one line break of the box: a line separator, or, after every blockLines-th line, a block
// break.
QString listingDisplayText(QStringView listing, int blockLines = linesPerBlock);

// Replaces the box's text with the listing, in one call.
void showListingIn(QPlainTextEdit& box, QStringView listing);

// The box's text as a listing: its lines with CR LF after each but the last, which is what the
// user sees (an edit by hand is saved so).
QString listingShownIn(const QPlainTextEdit& box);

} // namespace reading
