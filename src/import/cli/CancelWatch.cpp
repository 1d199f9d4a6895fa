// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/cli/CancelWatch.h"

#include "import/Interrupt.h"

#include <iostream>
#include <string>
#include <thread>

namespace import {

void watchStandardInputForCancel()
{
    // Reading std::cin flushes what it is tied to, std::cout: were the run's output waiting on a
    // full pipe, the watcher would wait behind it and never hear the cancel.
    std::cin.tie(nullptr);
    // Detached: it spends its life blocked in a read, and the process may end under it.
    std::thread([] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line == "cancel")
                break;
        }
        requestInterrupt();
    }).detach();
}

} // namespace import
