// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The import window on a high-density screen. A program of its own: the whole process runs at
// scale factor 2, set before the application object exists.
#include "importwindow/ImportWindow.h"

#include "importwindow/InProcessImportJob.h"
#include "reading/TextFit.h"
#include "support/RecordingMessageBoxes.h"
#include "support/ScriptedOpenPathPrompt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

const bool atScaleTwo = qputenv("QT_SCALE_FACTOR", "2");

TEST(ImportWindowScale, AtScaleTwoEveryControlIsWholeInsideTheWindowAndNoTextIsCut)
{
    support::RecordingMessageBoxes boxes;
    importwindow::ImportWindowServices services{
        boxes,
        [](QWidget*) { return std::make_unique<support::ScriptedOpenPathPrompt>(); },
        [](const QString&, QObject* parent) { return std::make_unique<importwindow::InProcessImportJob>(parent); },
        {{QStringLiteral("UjiTibet"), QStringLiteral("bo"), QStringLiteral("དཀོན་མཆོག་གི་གསུང་རབ།"), QString()}},
        {QStringLiteral("de")},
    };
    importwindow::ImportWindow window(std::move(services), QStringLiteral("/nonexistent/holybible.db"));
    window.show();
    ASSERT_TRUE(atScaleTwo);
    ASSERT_EQ(window.devicePixelRatioF(), 2.0);
    // Drawn in device pixels: twice the size it has in its own.
    EXPECT_EQ(window.grab().size(), window.size() * 2);

    const QRect inside = window.rect();
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window) || control->objectName().isEmpty() || control->parentWidget() == nullptr)
            continue;
        if (control->window() != &window)
            continue; // a combo box's popup
        SCOPED_TRACE(control->objectName().toStdString());
        const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(inside.contains(place))
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        // Laid out at no less than what its text and style need.
        const QSize needed = control->minimumSizeHint();
        if (needed.isValid()) {
            EXPECT_GE(control->width(), needed.width());
            EXPECT_GE(control->height(), needed.height());
        }
    }
    // Buttons and the edition list show their whole text.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->width(), button->sizeHint().width());
    }
    QComboBox* edition = window.findChild<QComboBox*>(QStringLiteral("edition"));
    ASSERT_NE(edition, nullptr);
    for (int i = 0; i < edition->count(); ++i)
        EXPECT_LE(textSize(edition->itemText(i), edition).width(), edition->width()) << i;
    // Every caption whole, its Alt letter's mark not counted: it is drawn as an underline.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        QString shown = label->text();
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
        const QSizeF text = textSize(shown, label);
        EXPECT_LE(text.width(), label->contentsRect().width()) << shown.toStdString();
        EXPECT_LE(text.height(), label->contentsRect().height()) << shown.toStdString();
    }

    // No two controls of one row overlap.
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    for (QWidget* a : controls)
        for (QWidget* b : controls) {
            if (a >= b || a->parentWidget() != b->parentWidget() || !a->isVisibleTo(&window) || !b->isVisibleTo(&window)
                || a->objectName().isEmpty() || b->objectName().isEmpty())
                continue;
            EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                << a->objectName().toStdString() << " and " << b->objectName().toStdString();
        }
}

} // namespace
