// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// Handing memory back to the system. One implementation per system, chosen by the build:
// posix/Memory.cpp and windows/Memory.cpp.

namespace platform {

// Gives the memory the heap holds free back to the system, where the system's heap can: after
// a listing of a whole edition, its temporary copies (some megabytes each) would otherwise stay
// with the process.
void releaseFreedMemory();

} // namespace platform
