// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Whether a window shows the whole of every label's and edit field's text.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

// The room a line of text takes when drawn on the widget's own screen.
inline QSizeF textSize(const QString& text, QWidget* widget)
{
    QTextLayout layout(text, widget->font(), widget);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return {line.naturalTextWidth(), line.height()};
}

// Where a line edit draws its text: its contents less the edit's own margins.
inline QRectF textRoom(QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.state |= QStyle::State_Sunken;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins());
    constexpr int horizontalMargin = 2; // the edit's fixed inner margins
    constexpr int verticalMargin = 1;
    return QRectF(room).adjusted(horizontalMargin, verticalMargin, -horizontalMargin, -verticalMargin);
}

// Every label's text fits its rectangle, and every edit field's the room the field draws it in.
inline void expectTextsFit(QWidget& window)
{
    for (QLabel* label : window.findChildren<QLabel*>()) {
        const QSizeF text = textSize(label->text(), label);
        EXPECT_LE(text.width(), label->contentsRect().width()) << label->objectName().toStdString();
        EXPECT_LE(text.height(), label->contentsRect().height()) << label->objectName().toStdString();
    }
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (!edit->objectName().startsWith(u"Edit"))
            continue; // the chooser's own field is the combo box's business
        const QSizeF text = textSize(edit->text(), edit);
        const QRectF room = textRoom(edit);
        EXPECT_LE(text.width(), room.width()) << edit->objectName().toStdString();
        EXPECT_LE(text.height(), room.height()) << edit->objectName().toStdString();
    }
}
