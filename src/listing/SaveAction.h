// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "listing/ListingEncoding.h"
#include "listing/ListingText.h"
#include "platform/OperatingSystem.h"
#include "platform/SaveFilePrompt.h"
#include "store/Statements.h"

#include <QString>

namespace listing {

// A reading window's save settings, from its row of the window table.
struct SaveSettings {
    QString outputLabel;
    SaveEncoding encoding = SaveEncoding::Utf8;
    QString dialogTitle;
};

using platform::FileNameRules;

// Book, " pasal ", chapter, " ayat ", first verse, "-", last verse, as typed now; the search
// text plays no part. A character the file system refuses in a name becomes "_", so that a
// book text like "1/2" cannot point the prompt at another folder.
QString proposedFileName(const store::PassageRequest& inputs, FileNameRules rules = platform::hostFileNameRules());

// The save action. Asks for a path with the proposed name; on cancel nothing changes and it
// returns false. Otherwise it appends the output label to the listing, writes the listing's
// bytes to the chosen file and returns true. Throws the writer's errors (see FileWriter.h);
// the label stays in the listing then.
bool saveListing(ListingText& listing, const store::PassageRequest& inputs, const SaveSettings& settings,
                 platform::SaveFilePrompt& prompt);

} // namespace listing
