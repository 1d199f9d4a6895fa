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
