// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/ApplicationTitle.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTitle, FileNameCutAtTheFirstDotWithTheRestInLowerCase)
{
    // Each path keeps its last part up to the first dot, with the first character as it was and
    // the rest in lower case: "PUSTAKORA" gives "Pustakora", dots in folder names play no part,
    // and ".hidden" gives an empty title.
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/pustakora", "pustakora"},
        {"/opt/TelvoranLAB/PUSTAKORA", "Pustakora"},
        {"C:\\Program Files (x86)\\TelvoranLAB\\TelvoranLAB_BibleV1.exe", "Telvoranlab_biblev1"},
        {"/home/u/My.Reader.v2.bin", "My"},
        {"/folder.with.dots/aPP", "app"},
        {"/usr/bin/.hidden", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::applicationTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

} // namespace
