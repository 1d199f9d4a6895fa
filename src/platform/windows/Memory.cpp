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

} // namespace platform
