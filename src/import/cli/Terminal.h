// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

namespace import {

// Whether standard error is a terminal (one file per platform).
bool standardErrorIsTerminal();

} // namespace import
