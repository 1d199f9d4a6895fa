// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/WindowArguments.h"

#include <gtest/gtest.h>

namespace {

using importwindow::parseWindowArguments;

// Each row pairs a command line with what parsing should give; rows marked wrong are checked only
// for an error, so their help, database and source values are never compared.
TEST(WindowArguments, ReadsTheSourceTheDatabaseAndHelp)
{
    // Passed as the default database, so every row without --database expects this path back
    // unchanged.
    const QString fallback = QStringLiteral("/usr/share/pustakora/data/holybible.db");
    const struct {
        const char* name;
        QStringList arguments;
        bool help;
        QString database;
        QString source;
        // True when parsing must fail, which the parser signals only through a non-empty error
        // string.
        bool wrong;
    } cases[] = {
        {"nothing", {}, false, fallback, {}, false},
        {"a source", {QStringLiteral("हिन्दी बाइबिल.zip")}, false, fallback, QStringLiteral("हिन्दी बाइबिल.zip"), false},
        {"a database",
         {QStringLiteral("--database"), QStringLiteral("/tmp/ملف.db")},
         false,
         QStringLiteral("/tmp/ملف.db"),
         {},
         false},
        {"a database after =",
         {QStringLiteral("--database=/tmp/x.db"), QStringLiteral("KJV")},
         false,
         QStringLiteral("/tmp/x.db"),
         QStringLiteral("KJV"),
         false},
        {"help", {QStringLiteral("--help")}, true, fallback, {}, false},
        {"a source that looks like an option after --",
         {QStringLiteral("--"), QStringLiteral("--help")},
         false,
         fallback,
         QStringLiteral("--help"),
         false},
        {"--database without a path", {QStringLiteral("--database")}, false, fallback, {}, true},
        {"--database= without a path", {QStringLiteral("--database=")}, false, {}, {}, true},
        {"an unknown option", {QStringLiteral("--verbose")}, false, fallback, {}, true},
        {"two sources", {QStringLiteral("a"), QStringLiteral("b")}, false, fallback, QStringLiteral("a"), true},
    };
    for (const auto& c : cases) {
        // Adds the row's name to any failure message, so the failing row can be told apart among
        // the ten.
        SCOPED_TRACE(c.name);
        const importwindow::WindowArguments parsed = parseWindowArguments(c.arguments, fallback);
        // Printing the error shows why a row meant to parse was rejected.
        EXPECT_EQ(!parsed.error.isEmpty(), c.wrong) << parsed.error.toStdString();
        // A failed parse's other fields are left unchecked; "two sources" lists "a" as its source,
        // yet it is never compared.
        if (c.wrong)
            continue;
        EXPECT_EQ(parsed.help, c.help);
        EXPECT_EQ(parsed.database, c.database);
        EXPECT_EQ(parsed.source, c.source);
    }
}

TEST(WindowArguments, HelpNamesTheDefaultFileAndTheCommandLineForScripts)
{
    // The default path holds a space, and the help must still quote it whole.
    const QString help = importwindow::windowHelpText(QStringLiteral("/opt/data/kitab suci.db"));
    EXPECT_TRUE(help.contains(QStringLiteral("/opt/data/kitab suci.db")));
    EXPECT_TRUE(help.contains(QStringLiteral("--database")));
    // The help must point scripts to the command-line importer.
    EXPECT_TRUE(help.contains(QStringLiteral("pustakora-import --help")));
}

} // namespace
