// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "listing/SaveAction.h"

#include "listing/FileWriter.h"

namespace listing {

namespace {

// Both rule sets refuse '/' and NUL; Windows rules also refuse control characters below 0x20 and
// the nine reserved punctuation marks.
bool refusedInName(QChar c, FileNameRules rules)
{
    if (c == u'/' || c == QChar(0))
        return true;
    if (rules == FileNameRules::Windows)
        return c.unicode() < 0x20 || QStringView(u"\\:*?\"<>|").contains(c);
    // Under POSIX rules, backslash, colon and the rest stay as typed.
    return false;
}

} // namespace

QString proposedFileName(const store::PassageRequest& inputs, FileNameRules rules)
{
    QString name = inputs.book + QStringLiteral(" pasal ") + inputs.chapter + QStringLiteral(" ayat ") + inputs.firstVerse
                   + u'-' + inputs.lastVerse;
    // Each UTF-16 unit is replaced in place, so the length never changes: book "1/2" gives "1_2
    // pasal ...".
    for (QChar& c : name) {
        if (refusedInName(c, rules))
            c = u'_';
    }
    return name;
}

bool saveListing(ListingText& listing, const store::PassageRequest& inputs, const SaveSettings& settings,
                 platform::SaveFilePrompt& prompt)
{
    platform::SaveFileRequest request;
    request.title = settings.dialogTitle;
    request.fileName = proposedFileName(inputs);
    const std::optional<QString> path = prompt.askSavePath(request);
    // A cancel returns before the label is appended, so the listing is left as it was.
    if (!path)
        return false;

    // The label goes in before encoding so that it is part of the written bytes; it stays even if
    // the write throws.
    listing.append(settings.outputLabel);
    const QByteArray bytes = encodeListing(listing.text(), settings.encoding, systemCharset());
    writeFile(*path, bytes);
    return true;
}

} // namespace listing
