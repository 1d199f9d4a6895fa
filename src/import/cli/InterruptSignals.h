// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

namespace import {

// Turns Ctrl+C and the system's termination requests into the interrupt flag (one file per
// platform: the signals differ).
void installInterruptHandlers();

} // namespace import
