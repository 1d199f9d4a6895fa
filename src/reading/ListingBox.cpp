#include "reading/ListingBox.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace reading {

QString listingDisplayText(QStringView listing, int blockLines)
{
    QString out(listing.size(), Qt::Uninitialized);
    QChar* to = out.data();
    int lineInBlock = 0;
    const auto lineEnd = [&] {
        if (++lineInBlock == blockLines) {
            lineInBlock = 0;
            *to++ = u'\n';
        } else {
            *to++ = QChar::LineSeparator;
        }
    };
    const QChar* from = listing.data();
    const QChar* const end = from + listing.size();
    while (from != end) {
        const char16_t c = from->unicode();
        if (c == u'\r') {
            ++from;
            if (from != end && from->unicode() == u'\n')
                ++from;
            lineEnd();
        } else if (c == u'\n') {
            ++from;
            lineEnd();
        } else {
            *to++ = *from++;
        }
    }
    out.truncate(to - out.constData());
    return out;
}

void showListingIn(QPlainTextEdit& box, QStringView listing)
{
    box.setPlainText(listingDisplayText(listing));
    // Until a block is laid out the box counts it as one line; tell it the real counts now, so
    // that the scroll bar spans the whole listing before the user has scrolled through it.
    QTextDocument* document = box.document();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        block.setLineCount(static_cast<int>(block.text().count(QChar::LineSeparator)) + 1);
    if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout()))
        emit layout->documentSizeChanged(layout->documentSize());
}

QString listingShownIn(const QPlainTextEdit& box)
{
    // Raw text: the no-break spaces stay as they are.
    QString text = box.document()->toRawText();
    QString out;
    out.reserve(text.size() + text.size() / 32);
    for (const QChar c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            out += u"\r\n";
        else
            out += c;
    }
    return out;
}

} // namespace reading
