// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

namespace import {

// Ctrl+C and termination requests only raise a flag; the work stops at the next verse or row,
// rolls back and leaves the file as it was.

// Raises the flag. Safe to call from a signal handler or another thread (the import window's
// "Batal"): it only stores a lock-free atomic.
void requestInterrupt() noexcept;
// Lowers it before the next run, for a program that imports more than once.
void clearInterrupt() noexcept;
// Whether Ctrl+C or a termination request came, for work that must stop without throwing.
bool interruptRequested();
// Throws Interrupted once the flag is raised.
void checkInterrupt();

} // namespace import
