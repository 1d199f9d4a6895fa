// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "platform/Memory.h"

#include <malloc.h>

namespace platform {

void releaseFreedMemory()
{
    // glibc keeps freed blocks in its arenas and returns only the top of the main heap by
    // itself; a trim returns the free pages inside them too.
    malloc_trim(0);
}

void returnLargeBlocksWhenFreed()
{
    // glibc's own starting bar (128 KiB); setting it keeps it from moving.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

} // namespace platform
