// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The yardstick of startup_bench: the least a Qt program does to greet, one information box with
// the greeting's caption, text and button, and nothing else loaded or built.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                    QStringLiteral("Telvoran LAB Kitab Suci Multi Bahasa V1.2.3.4.5.5.5, Enjoy :)"), QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? 0 : 1;
}
