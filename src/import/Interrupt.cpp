// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/Interrupt.h"

#include "import/ImportError.h"

#include <atomic>

namespace import {

namespace {

std::atomic<bool> interruptFlag{false};
// Only a lock-free atomic may be touched from a signal handler, so the build stops if this one is
// not.
static_assert(std::atomic<bool>::is_always_lock_free, "raised from a signal handler");

} // namespace

void requestInterrupt() noexcept
{
    // Relaxed ordering is enough: the flag carries no other data and is only polled.
    interruptFlag.store(true, std::memory_order_relaxed);
}

void clearInterrupt() noexcept
{
    interruptFlag.store(false, std::memory_order_relaxed);
}

bool interruptRequested()
{
    return interruptFlag.load(std::memory_order_relaxed);
}

void checkInterrupt()
{
    if (interruptFlag.load(std::memory_order_relaxed))
        throw Interrupted();
}

} // namespace import
