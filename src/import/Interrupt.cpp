// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/Interrupt.h"

#include "import/ImportError.h"

#include <csignal>

namespace import {

namespace {

volatile std::sig_atomic_t interruptFlag = 0;

} // namespace

void requestInterrupt() noexcept
{
    interruptFlag = 1;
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
