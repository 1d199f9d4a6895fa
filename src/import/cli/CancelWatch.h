// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

namespace import {

// For a program that runs this one and cannot signal it (it may run as root through pkexec):
// a line "cancel" on standard input, or its end, raises the interrupt flag as Ctrl+C does. The
// end counts too, so an import whose parent has died stops and puts the file back.
void watchStandardInputForCancel();

} // namespace import
