// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <stdexcept>
#include <string>

namespace store {

// Every failure of the store surfaces as this, with the text the user sees in the error box.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Engine failures read as the data-access layer has always reported them.
inline std::string engineMessage(const std::string& engineText)
{
    return "[FireDAC][Phys][SQLite] ERROR: " + engineText;
}

} // namespace store
