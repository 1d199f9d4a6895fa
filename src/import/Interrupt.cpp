// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/Interrupt.h"

#include "import/ImportError.h"

#include <csignal>

namespace import {

namespace {

volatile std::sig_atomic_t interruptFlag = 0;

extern "C" void raiseInterruptFlag(int)
{
    interruptFlag = 1;
}

} // namespace

void installInterruptHandlers()
{
    std::signal(SIGINT, raiseInterruptFlag);
    std::signal(SIGTERM, raiseInterruptFlag);
#ifdef SIGHUP
    std::signal(SIGHUP, raiseInterruptFlag);
#endif
#ifdef SIGXFSZ
    // Over a file size limit, writes must fail (and be rolled back) rather than end the process
    // half-way through a commit.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool interruptRequested()
{
    return interruptFlag != 0;
}

void checkInterrupt()
{
    if (interruptFlag)
        throw Interrupted();
}

} // namespace import
