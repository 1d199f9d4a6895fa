// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace import {

// One edition table to fill, from the command line or one line of a mapping file.
struct TableRequest {
    QString table;
    QString source;                       // module name, XML file, USFM file or folder
    QString bookNames;                    // locale or file of 66 names; empty: the source's language
    std::map<int, QString> bookOverrides; // --book N NAME, 1..66
    bool anyTable = false;
    bool allBooks = false;
    QString where; // "MAPFILE:LINE" for requests from a mapping file
};

struct Invocation {
    enum class Mode { Import, Map, List, Help };
    Mode mode = Mode::Help;
    QString database;
    QString mapFile;
    std::vector<TableRequest> requests;
};

// Throws ImportError with a message for the user (who is then pointed at --help).
Invocation parseCommandLine(const QStringList& arguments);
// The mapping file's lines: the same options and TABLE SOURCE as one import, one table a line.
std::vector<TableRequest> readMapFile(const QString& path);

QString helpText();

} // namespace import
