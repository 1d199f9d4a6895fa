// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// The four pages the program hands to the browser. One place, so they are easy to change.
namespace shell::webPages {

inline constexpr char channel[] = "https://www.youtube.com/@TelvoranLAB";
inline constexpr char store[] = "https://telvoranlab.example/toko";
inline constexpr char repository[] = "https://github.com/TelvoranLAB/Pustakora";
inline constexpr char projectFiles[] = "https://sourceforge.net/projects/pustakora/files/";

} // namespace shell::webPages
