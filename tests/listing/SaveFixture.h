// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// A save through the scripted prompt into a temporary folder, for the save action's tests.
#include "listing/ListingText.h"
#include "listing/SaveAction.h"
#include "support/ScriptedSaveFilePrompt.h"
#include "support/Bytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <stdexcept>
#include <string>

inline const QString label = QStringLiteral("TelvoranLAB Alkitab B.India");
inline const QByteArray labelLine = label.toUtf8() + "\r\n";

inline store::PassageRequest passage(QString book, QString chapter, QString first, QString last)
{
    store::PassageRequest r;
    r.book = std::move(book);
    r.chapter = std::move(chapter);
    r.firstVerse = std::move(first);
    r.lastVerse = std::move(last);
    return r;
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

struct SaveFixture {
    TempDir dir;
    support::ScriptedSaveFilePrompt prompt;
    listing::SaveSettings settings{label, listing::SaveEncoding::Utf8, QStringLiteral("TelvoranLAB SaveFile")};
    store::PassageRequest inputs
        = passage(QStringLiteral("Kejadian"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("5"));

    QString path(const char* name) const { return QString::fromStdString(dir.file(name)); }

    // Accepts the prompt with the given file and saves; returns the error text, if any.
    std::string saveTo(listing::ListingText& listing, const QString& file)
    {
        prompt.willAccept(file);
        try {
            EXPECT_TRUE(listing::saveListing(listing, inputs, settings, prompt));
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return {};
    }
};
