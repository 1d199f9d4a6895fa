// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

namespace importwindow {

// Makes the process safe for the worker threads that inspect and import, before anything else
// runs; defined once per system.
void prepareWorkerThreads();

} // namespace importwindow
