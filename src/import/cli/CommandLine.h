// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/TableRequest.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace import {

struct Invocation {
    enum class Mode { Import, Map, List, Help, Inspect };
    Mode mode = Mode::Help;
    QString database;
    QString mapFile;
    std::vector<TableRequest> requests;
    // --progress-lines: events on standard output for a parent program, which cancels through
    // standard input.
    bool progressLines = false;
};

// Throws ImportError with a message for the user (who is then pointed at --help).
Invocation parseCommandLine(const QStringList& arguments);
// The mapping file's lines: the same options and TABLE SOURCE as one import, one table a line.
std::vector<TableRequest> readMapFile(const QString& path);

QString helpText();

} // namespace import
