// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <map>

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

} // namespace import
