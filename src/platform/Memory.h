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

// From now on a large block (a listing, a copy of it) goes back to the system as soon as it is
// freed, whichever thread made it. glibc otherwise raises its bar for that after the first such
// block and keeps later ones in its heaps; what a thread's own heap keeps at its top even a
// trim leaves, and the verse search reads on a thread of its own. Once per process is enough.
void returnLargeBlocksWhenFreed();

} // namespace platform
