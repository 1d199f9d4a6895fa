// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QIcon>

#include <cstdint>
#include <span>

namespace shell {

// One size of the application icon, decoded from its PNG at build time: width x height words of
// QImage::Format_ARGB32 (0xAARRGGBB, not premultiplied), row after row.
struct ApplicationIconPixels {
    int width;
    int height;
    const std::uint32_t* argb;
};

// Every size of packaging/icons/pustakora-*.png the build was given (generated source).
std::span<const ApplicationIconPixels> applicationIconPixels();

// The icon every window, message box and dialog of the program carries, in all its sizes, with
// the pixels Qt would decode from the PNGs, but without decoding them at start-up.
QIcon applicationIcon();

} // namespace shell
