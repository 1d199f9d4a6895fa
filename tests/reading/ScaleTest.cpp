// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The reading windows on a high-density screen. A program of its own: the whole process runs
// at scale factor 2, set before the application object exists.
#include "reading/ReadingWindow.h"

#include "DesignedPlaces.h"
#include "TextFit.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedSaveFilePrompt.h"
#include "support/TempDir.h"
#include "support/ReadingWindowRows.h"
#include "reading/ReadingWindowTable.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// qputenv runs during static initialisation, and its result is kept so that the test fails
// outright, rather than passing at scale 1, if the variable could not be set.
const bool atScaleTwo = qputenv("QT_SCALE_FACTOR", "2");

TEST(ScaleTest, AtScaleTwoControlsStandAtTwiceTheirPlacesAndNoTextIsCut)
{
    TempDir dir;
    support::RecordingMessageBoxes boxes;
    support::RecordingPrinter printer;
    // Message boxes and printing are recorded rather than shown, and every save prompt the window
    // asks for is a scripted one.
    const reading::ReadingWindowServices services{
        boxes, printer, [](QWidget*) { return std::make_unique<support::ScriptedSaveFilePrompt>(); }, u"Pustakora"_s};

    for (const DesignedWindow& designed : designedPlaces) {
        SCOPED_TRACE(designed.window);
        const reading::ReadingWindowRow* row = support::findReadingWindowRow(QString::fromLatin1(designed.window));
        ASSERT_NE(row, nullptr);
        reading::ReadingWindow window(*row, services, dir.file("none.db"));
        window.show();
        // The ratio is read only after show().
        const qreal scale = window.devicePixelRatioF();
        ASSERT_TRUE(atScaleTwo);
        ASSERT_EQ(scale, 2.0);
        // The window is drawn in device pixels: twice its designed client size.
        const QPixmap shot = window.grab();
        EXPECT_EQ(shot.size(), designed.client * 2);

        for (const DesignedPlace& place : designed.places) {
            SCOPED_TRACE(place.control);
            const QWidget* control = window.findChild<QWidget*>(QString::fromLatin1(place.control));
            ASSERT_NE(control, nullptr);
            // Logical position within the window and size, times the scale: a control at (10, 20)
            // of 80×24 becomes (20, 40) and 160×48.
            const QRectF device(QPointF(control->mapTo(&window, QPoint(0, 0))) * scale, QSizeF(control->size()) * scale);
            EXPECT_EQ(device.topLeft(), QPointF(place.left, place.top) * 2);
            // A negative designed width leaves the width free, so only a floor on height is
            // checked: a height of 24 must reach at least 48 device pixels.
            if (place.width >= 0) {
                EXPECT_EQ(device.size(), QSizeF(place.width, place.height) * 2);
            } else {
                EXPECT_GE(device.height(), place.height * 2);
            }
        }

        // Every label and "Edit"-named field must show its whole text with the scaled fonts.
        expectTextsFit(window);
    }
}

} // namespace
