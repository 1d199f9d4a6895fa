// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "reading/ErrorReport.h"

#include "support/RecordingMessageBoxes.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using support::RecordingMessageBoxes;
using namespace Qt::StringLiterals;

// Each case pins the last character against '.' (0x2E): space, comma, hyphen and '"' sort at or
// below it and get nothing, while '/', ':' and 'é' sort above it and get a full stop; an empty
// message becomes ".".
TEST(ErrorBoxText, AddsAFullStopUnlessTheLastCharacterIsAFullStopOrBelowIt)
{
    const struct {
        QString message;
        QString shown;
    } cases[] = {
        {u"[FireDAC][Phys][SQLite] ERROR: no such table: bible"_s,
         u"[FireDAC][Phys][SQLite] ERROR: no such table: bible."_s},
        {u"Stream write error."_s, u"Stream write error."_s},
        {u"ends in a space "_s, u"ends in a space "_s},
        {u"ends in a comma,"_s, u"ends in a comma,"_s},
        {u"ends in a hyphen-"_s, u"ends in a hyphen-"_s},
        {u"ends in a slash/"_s, u"ends in a slash/."_s}, // '/' is 0x2F, just above
        {u"ends in a colon:"_s, u"ends in a colon:."_s},
        {u"ends in a quote\""_s, u"ends in a quote\""_s},
        {u"Kejadian \u00E9"_s, u"Kejadian \u00E9."_s},
        {u""_s, u"."_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::errorBoxText(c.message), c.shown) << c.message.toStdString();
}

TEST(RunReportingErrors, ShowsTheMessageInTheErrorBoxUnderTheApplicationTitleAndGoesOn)
{
    RecordingMessageBoxes boxes;
    // Three calls share one recorder; an action that throws gets reported and the next call still
    // runs.
    reading::runReportingErrors(
        [] { throw std::runtime_error("Cannot create file \"/x/y.txt\". No such file or directory"); }, boxes,
        u"Pustakora"_s);
    reading::runReportingErrors([] { throw std::runtime_error("teks \xC3\xA9"); }, boxes, u"Pustakora"_s);
    bool ran = false;
    reading::runReportingErrors([&] { ran = true; }, boxes, u"Pustakora"_s);

    EXPECT_TRUE(ran);
    // Only the two throwing actions leave a box, so the action that ran cleanly shows nothing.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].kind, RecordingMessageBoxes::Kind::Error);
    EXPECT_EQ(boxes.boxes()[0].caption, u"Pustakora"_s);
    // The message ends in 'y', above '.', so one full stop is added after the word, with the
    // embedded quotes left untouched.
    EXPECT_EQ(boxes.boxes()[0].text, u"Cannot create file \"/x/y.txt\". No such file or directory."_s);
    EXPECT_EQ(boxes.boxes()[1].text, u"teks \u00E9."_s); // messages are UTF-8
}

} // namespace
