// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/cli/CommandLine.h"

#include <QTextStream>

namespace import {

// Runs one invocation: lists modules, or reads every source and writes its tables. Returns the
// exit status; the summary goes to `out`, messages to `err`.
int runInvocation(const Invocation& invocation, QTextStream& out, QTextStream& err);

} // namespace import
