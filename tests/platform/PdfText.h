// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <vector>

// What poppler's tools read from a PDF file: its words with their boxes (in points, origin at the
// page's top left) and its page count.
struct PdfWord {
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    int page = 0;
};

std::vector<PdfWord> pdfWords(const QString& pdfPath);
int pdfPageCount(const QString& pdfPath);
QString pdfPlainText(const QString& pdfPath);

// A grey-scale crop of the first page rendered at the given resolution, origin at the page's
// top-left corner; pixel(x, y) is 0 for black and 255 for white.
struct PdfCrop {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> grey;
    int pixel(int x, int y) const { return grey.at(size_t(y) * size_t(width) + size_t(x)); }
};

PdfCrop renderPdfCrop(const QString& pdfPath, int dotsPerInch, int x, int y, int width, int height);
