// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The program carries its icon's pixels decoded at build time; the PNGs in packaging/icons stay
// the one source. These tests decode the PNGs with Qt (built into this test as resources, so
// that it runs wherever the test runs) and hold the program's icon to them pixel for pixel.
#include "shell/ApplicationIcon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace {

using namespace Qt::StringLiterals;

// Smallest first, the order main() added them in when they were files: the X11 platform hands
// the sizes to the window manager in the icon's order.
QStringList iconPngs()
{
    QStringList paths;
    for (const QString& name : QDir(u":/png"_s).entryList({u"pustakora-*.png"_s}, QDir::Files))
        paths << u":/png/"_s + name;
    std::ranges::sort(paths, {}, [](const QString& path) { return QImage(path).width(); });
    return paths;
}

// Where two images first differ, for a failure message that says which pixel drifted.
std::string firstDifference(const QImage& expected, const QImage& actual)
{
    if (expected.size() != actual.size())
        return "sizes differ";
    if (expected.format() != actual.format())
        return "formats differ: " + std::to_string(expected.format()) + " and " + std::to_string(actual.format());
    for (int y = 0; y < expected.height(); ++y) {
        const auto* e = reinterpret_cast<const std::uint32_t*>(expected.constScanLine(y));
        const auto* a = reinterpret_cast<const std::uint32_t*>(actual.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x)
            if (e[x] != a[x])
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): "
                       + QString::number(e[x], 16).toStdString() + " against " + QString::number(a[x], 16).toStdString();
    }
    return {};
}

TEST(ApplicationIconTest, EveryPngIsBuiltInPixelForPixel)
{
    const QStringList pngs = iconPngs();
    ASSERT_EQ(pngs.size(), 3) << "the icon comes in 48, 128 and 256 px";
    const auto builtIn = shell::applicationIconPixels();
    // A PNG added to packaging/icons but not given to the build would otherwise go unseen.
    EXPECT_EQ(builtIn.size(), static_cast<std::size_t>(pngs.size()));
    for (const QString& path : pngs) {
        SCOPED_TRACE(path.toStdString());
        const QImage png(path);
        ASSERT_FALSE(png.isNull());
        // The format the build writes is the one Qt's PNG reader gives these files.
        EXPECT_EQ(png.format(), QImage::Format_ARGB32);
        const auto match = std::ranges::find_if(builtIn, [&](const shell::ApplicationIconPixels& p) {
            return p.width == png.width() && p.height == png.height();
        });
        ASSERT_NE(match, builtIn.end()) << "no built-in image of " << png.width() << "x" << png.height();
        const QImage pixels(reinterpret_cast<const uchar*>(match->argb), match->width, match->height, match->width * 4,
                            QImage::Format_ARGB32);
        EXPECT_EQ(firstDifference(png, pixels), "");
    }
}

// What Qt hands on (to the window manager, to every window and box) must be what it made of the
// PNGs when main() added them as files.
TEST(ApplicationIconTest, QtGetsWhatItMadeOfThePngs)
{
    QIcon fromPngs;
    for (const QString& path : iconPngs())
        fromPngs.addFile(path);
    const QIcon icon = shell::applicationIcon();
    ASSERT_FALSE(fromPngs.availableSizes().isEmpty());
    EXPECT_EQ(icon.availableSizes(), fromPngs.availableSizes());
    for (const QSize& size : fromPngs.availableSizes()) {
        SCOPED_TRACE(std::to_string(size.width()));
        const QImage expected = fromPngs.pixmap(size).toImage();
        const QImage actual = icon.pixmap(size).toImage();
        EXPECT_EQ(firstDifference(expected, actual), "");
        // The X11 platform hands every size to the window manager as plain ARGB32.
        EXPECT_EQ(
            firstDifference(expected.convertToFormat(QImage::Format_ARGB32), actual.convertToFormat(QImage::Format_ARGB32)),
            "");
    }
}

} // namespace
