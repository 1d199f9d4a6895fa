// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "platform/qt/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

void showBox(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    // Texts come from the database and the user; never let them be read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

void QtMessageBoxes::information(const QString& text)
{
    showBox(QMessageBox::Information, QStringLiteral("Information"), text);
}

void QtMessageBoxes::plain(const QString& applicationTitle, const QString& text)
{
    showBox(QMessageBox::NoIcon, applicationTitle, text);
}

void QtMessageBoxes::error(const QString& applicationTitle, const QString& text)
{
    showBox(QMessageBox::Critical, applicationTitle, text);
}

} // namespace platform
