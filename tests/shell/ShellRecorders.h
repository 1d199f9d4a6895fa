// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "platform/MessageBoxes.h"
#include "platform/PageOpener.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

// Boxes that return at once and remember what they showed, and whether any window of the
// program was visible at that moment.
class RecordingBoxes final : public platform::MessageBoxes {
public:
    struct Shown {
        QString kind;
        QString caption;
        QString text;
        bool anyWindowVisible;
    };
    std::vector<Shown> shown;
    // Runs while a box is up, as the user or the system might act meanwhile.
    std::function<void(const QString& text)> whileShown;

    void information(const QString& text) override
    {
        record(QStringLiteral("information"), QStringLiteral("Information"), text);
    }
    void plain(const QString& title, const QString& text) override { record(QStringLiteral("plain"), title, text); }
    void error(const QString& title, const QString& text) override { record(QStringLiteral("error"), title, text); }

    QStringList texts() const
    {
        QStringList list;
        for (const auto& s : shown)
            list << s.text;
        return list;
    }

private:
    void record(const QString& kind, const QString& caption, const QString& text)
    {
        bool visible = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            visible = visible || w->isVisible();
        shown.push_back({kind, caption, text, visible});
        if (whileShown)
            whileShown(text);
    }
};

class RecordingPages final : public platform::PageOpener {
public:
    QStringList opened;
    void open(const QString& address) override { opened << address; }
};
