// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

namespace import {

// The 26 edition tables the reading windows read.
bool isEditionTable(const QString& name);
QString editionTableList();
// A name that may stand in SQL text as a table name: letters, digits and underscores.
bool isPlainTableName(const QString& name);

} // namespace import
