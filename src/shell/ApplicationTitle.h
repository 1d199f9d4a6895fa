// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

namespace shell {

// The title the program goes by where the system shows one (the caption of the plain and the
// error box): the program file's name without its folder, cut at its first dot, with every
// letter after the first in lower case. "/usr/bin/Pustakora.bin" gives "Pustakora".
QString applicationTitle(const QString& programPath);

} // namespace shell
