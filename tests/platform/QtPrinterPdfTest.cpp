// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The print action drawn by the Qt printer into a PDF file (the same QPrinter/QPainter code as
// the real printer, only the output format differs), then read back with poppler's tools.
#include "PdfText.h"
#include "PrinterLayout.h"
#include "listing/PrintAction.h"
#include "platform/qt/QtPrinter.h"
#include "support/QtPrint.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString label = QStringLiteral("TelvoranLAB Alkitab B.Indonesia");

// Device pixels of the printable area to PDF points on the page.
struct PageGeometry {
    int resolution = 0;
    QPoint origin;
    QSize area;
    int lineHeight = 0;
    double x(int devicePixels) const { return (origin.x() + devicePixels) * 72.0 / resolution; }
    double y(int devicePixels) const { return (origin.y() + devicePixels) * 72.0 / resolution; }
    double pixels(double points) const { return points * resolution / 72.0; }
};

struct PrintedPage {
    QString pdf;
    PageGeometry geometry;
};

PrintedPage printToPdf(const TempDir& dir, listing::ListingText& text, int margin)
{
    PrintedPage page;
    page.pdf = QString::fromStdString(dir.file("page.pdf"));
    auto printer = platform::QtPrinter::toPdfFile(page.pdf);
    listing::printListing(text, {label, margin}, *printer);
    // The same printer, asked again, tells the area and line height the page was laid out with;
    // a QPrinter set up as it sets up its own, the resolution and where the area starts.
    page.geometry.area = printer->open();
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(page.pdf);
    const PrinterLayout layout = printerLayout(pdf);
    page.geometry.resolution = layout.resolution;
    page.geometry.origin = layout.origin;
    page.geometry.lineHeight = printer->textHeight(QString());
    return page;
}

const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text)
{
    auto it = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
    return it == words.end() ? nullptr : &*it;
}

} // namespace

TEST(QtPrinterPdf, LinesAndLabelStandWhereTheGeometrySaysOnOnePage)
{
    TempDir dir;
    // Short words, so that some stand between the frame's right edge and the page's.
    const QString wide = QStringLiteral("a ").repeated(400);
    listing::ListingText text(QStringLiteral("Kejadian 1:1--Pada mulanya\r\nKejadian 1:2--Bumi\r\n") + wide
                              + QStringLiteral("\r\n"));
    const int m = 200;
    const PrintedPage page = printToPdf(dir, text, m);
    const PageGeometry& g = page.geometry;
    ASSERT_EQ(g.resolution, 1200);
    ASSERT_GT(g.lineHeight, 0);

    EXPECT_EQ(pdfPageCount(page.pdf), 1);
    const std::vector<PdfWord> words = pdfWords(page.pdf);
    ASSERT_FALSE(words.empty());

    // Within two device pixels: the boxes poppler reports start at the text's top-left corner.
    const double tolerance = 2 * 72.0 / g.resolution;
    const PdfWord& first = words.front();
    EXPECT_EQ(first.text, QStringLiteral("Kejadian"));
    EXPECT_NEAR(first.xMin, g.x(m), tolerance);
    EXPECT_NEAR(first.yMin, g.y(m), tolerance);

    const PdfWord* labelWord = findWord(words, QStringLiteral("TelvoranLAB"));
    ASSERT_NE(labelWord, nullptr);
    EXPECT_NEAR(labelWord->xMin, g.x(m), tolerance);
    EXPECT_NEAR(labelWord->yMin, g.y(m + 3 * g.lineHeight), tolerance);

    // Nothing is clipped: the wide line runs on past the frame's right edge.
    double wideLineRight = 0;
    for (const PdfWord& w : words) {
        if (w.text == u"a" && std::abs(w.yMin - g.y(m + 2 * g.lineHeight)) < tolerance)
            wideLineRight = std::max(wideLineRight, w.xMax);
    }
    EXPECT_GT(wideLineRight, g.x(g.area.width() - m));
}

TEST(QtPrinterPdf, FrameIsOneBlackPixelAtTheMargin)
{
    TempDir dir;
    listing::ListingText text(QStringLiteral("Kejadian 1:1--Pada mulanya\r\n"));
    const int m = 88;
    const PrintedPage page = printToPdf(dir, text, m);
    const PageGeometry& g = page.geometry;

    // Rendered at the device's own resolution, one PDF pixel is one printer pixel. The frame's
    // last column and row are W - M - 1 and H - M - 1; look at its bottom-right corner.
    const int right = g.origin.x() + g.area.width() - m - 1;
    const int bottom = g.origin.y() + g.area.height() - m - 1;
    const PdfCrop crop = renderPdfCrop(page.pdf, g.resolution, right - 20, bottom - 20, 30, 30);
    const int cx = 20;
    const int cy = 20;
    for (int d = 0; d <= 20; ++d) {
        EXPECT_LT(crop.pixel(cx, cy - d), 128) << "right edge, " << d << " up";
        EXPECT_LT(crop.pixel(cx - d, cy), 128) << "bottom edge, " << d << " left";
    }
    EXPECT_GT(crop.pixel(cx + 1, cy - 10), 128) << "outside the right edge";
    EXPECT_GT(crop.pixel(cx - 10, cy + 1), 128) << "below the bottom edge";
    EXPECT_GT(crop.pixel(cx - 1, cy - 10), 128) << "inside the right edge";
    EXPECT_GT(crop.pixel(cx - 10, cy - 1), 128) << "above the bottom edge";
}

TEST(QtPrinterPdf, ListingTallerThanThePageGivesOnePageCutAtTheBottom)
{
    TempDir dir;
    QString lines;
    for (int i = 0; i < 300; ++i)
        lines += QStringLiteral("baris%1\r\n").arg(i);
    listing::ListingText text(lines);
    const int m = 200;
    const PrintedPage page = printToPdf(dir, text, m);
    const PageGeometry& g = page.geometry;

    EXPECT_EQ(pdfPageCount(page.pdf), 1);
    const std::vector<PdfWord> words = pdfWords(page.pdf);
    const int lastWhole = (g.area.height() - m) / g.lineHeight - 1; // its bottom is inside the area
    ASSERT_GT(lastWhole, 10);
    ASSERT_LT(lastWhole, 299);
    const PdfWord* last = findWord(words, QStringLiteral("baris%1").arg(lastWhole));
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->yMin, g.y(m + lastWhole * g.lineHeight), 2 * 72.0 / g.resolution);
    EXPECT_EQ(findWord(words, QStringLiteral("baris%1").arg(lastWhole + 2)), nullptr);
    EXPECT_EQ(findWord(words, QStringLiteral("baris299")), nullptr);
    EXPECT_EQ(findWord(words, label.section(u' ', 0, 0)), nullptr) << "the label is below the page";
    for (const PdfWord& w : words)
        EXPECT_EQ(w.page, 1);
}

TEST(QtPrinterPdf, RightToLeftTextArrives)
{
    TempDir dir;
    const QString hebrew = QStringLiteral("בראשית ברא אלהים");
    const QString arabic = QStringLiteral("في البدء خلق الله");
    listing::ListingText text(hebrew + QStringLiteral("\r\n") + arabic + QStringLiteral("\r\n"));
    const PrintedPage page = printToPdf(dir, text, 200);

    // Shaped Arabic comes back as presentation forms; compatibility normalisation folds them.
    const QString plain = pdfPlainText(page.pdf).normalized(QString::NormalizationForm_KC);
    for (const QString& word :
         {QStringLiteral("בראשית"), QStringLiteral("אלהים"), QStringLiteral("البدء"), QStringLiteral("الله")})
        EXPECT_TRUE(plain.contains(word)) << word.toStdString() << " not in:\n" << plain.toStdString();
    EXPECT_TRUE(plain.contains(label)) << plain.toStdString();
}

TEST(QtPrinterPdf, JobThatCannotStartFailsAtItsEndAndKeepsTheLabel)
{
    TempDir dir;
    const QString pdf = QString::fromStdString(dir.file("no-such-folder/page.pdf"));
    auto printer = platform::QtPrinter::toPdfFile(pdf);
    listing::ListingText text(QStringLiteral("Kejadian 1:1--Pada mulanya\r\n"));
    try {
        listing::printListing(text, {label, 200}, *printer);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Printer is not currently printing");
    }
    EXPECT_EQ(text.text(), QStringLiteral("Kejadian 1:1--Pada mulanya\r\n") + label + QStringLiteral("\r\n"));
    EXPECT_FALSE(QFile::exists(pdf));
}
