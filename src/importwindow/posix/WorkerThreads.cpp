// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/WorkerThreads.h"

namespace importwindow {

void prepareWorkerThreads() {}

} // namespace importwindow
