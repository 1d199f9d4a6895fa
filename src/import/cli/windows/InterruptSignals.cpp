// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/cli/InterruptSignals.h"

#include "import/Interrupt.h"

#include <csignal>

namespace import {

namespace {

extern "C" void raiseInterruptFlag(int)
{
    requestInterrupt();
}

} // namespace

// Windows has no hang-up signal and no file size limit; Ctrl+C and termination are the ones.
void installInterruptHandlers()
{
    std::signal(SIGINT, raiseInterruptFlag);
    std::signal(SIGTERM, raiseInterruptFlag);
}

} // namespace import
