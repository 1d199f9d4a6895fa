// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/ApplicationIcon.h"

#include <QImage>
#include <QPixmap>

namespace shell {

QIcon applicationIcon()
{
    QIcon icon;
    for (const ApplicationIconPixels& size : applicationIconPixels()) {
        // Over the program's own read-only data: nothing is copied until the pixmap converts it,
        // the same conversion the PNG reader's image went through.
        const QImage image(reinterpret_cast<const uchar*>(size.argb), size.width, size.height,
                           size.width * static_cast<qsizetype>(sizeof(std::uint32_t)), QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace shell
