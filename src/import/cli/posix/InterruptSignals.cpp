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

void installInterruptHandlers()
{
    std::signal(SIGINT, raiseInterruptFlag);
    std::signal(SIGTERM, raiseInterruptFlag);
    std::signal(SIGHUP, raiseInterruptFlag);
    // Over a file size limit, writes must fail (and be rolled back) rather than end the process
    // half-way through a commit.
    std::signal(SIGXFSZ, SIG_IGN);
    // Nor may a parent program that closed its end of the output end it there: writing the
    // progress lines then fails, and the end of standard input cancels the import.
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace import
