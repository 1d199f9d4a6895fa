// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "platform/Memory.h"

#include <malloc.h>

namespace platform {

void releaseFreedMemory()
{
    // The C runtime's heap gives free blocks back on request only.
    _heapmin();
}

void returnLargeBlocksWhenFreed()
{
    // The Windows heap already gives blocks this large their own pages, freed with the block.
}

} // namespace platform
