// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// tools/sample-editions.map, read as pustakora-import reads it, follows the edition catalogue row
// by row: the same tables in the same order, each named in its edition's language where SWORD
// has a locale for it and in English where it has none.

#include "import/SwordLocales.h"
#include "import/cli/CommandLine.h"
#include "store/EditionCatalogue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SampleEditionsMap, FollowsTheEditionCatalogueRowByRow)
{
    const std::vector<import::TableRequest> requests = import::readMapFile(QStringLiteral(PUSTAKORA_SAMPLE_EDITIONS_MAP));
    ASSERT_EQ(requests.size(), store::editionCatalogue.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        const store::Edition& edition = store::editionCatalogue[i];
        const import::TableRequest& request = requests[i];
        SCOPED_TRACE(request.where.toStdString());
        EXPECT_EQ(request.table.toStdString(), edition.table.toString().toStdString());
        const QString language = edition.language.toString();
        const QString expected = import::swordBookNames(language) ? language : QStringLiteral("en");
        EXPECT_EQ(request.bookNames.toStdString(), expected.toStdString())
            << "the catalogue's language is " << language.toStdString();
        EXPECT_FALSE(request.anyTable);
    }
}

} // namespace
