// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// Starts the program, waits up to 60 seconds, and throws std::runtime_error carrying the program's
// stderr if it times out, does not exit normally, or exits with a nonzero code; otherwise returns
// the raw stdout bytes.
QByteArray runForBytes(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error((program + " failed: " + process.readAllStandardError()).toStdString());
    return process.readAllStandardOutput();
}

QString run(const QString& program, const QStringList& arguments)
{
    // Decodes stdout as UTF-8; callers needing binary output, such as the PGM image, use
    // runForBytes instead.
    return QString::fromUtf8(runForBytes(program, arguments));
}

QString unescapeHtml(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // "&amp;" is replaced last so an escaped entity stays literal: "&amp;lt;" becomes "&lt;", not
    // "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

std::vector<PdfWord> pdfWords(const QString& pdfPath)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // One pass matches either a page opening tag or a whole word element; the word text is
    // captured up to the next '<', so it stays entity-escaped until unescapeHtml.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page\b|<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    // Counts page tags seen so far, so words on the first page get 1; a word before any page tag
    // would keep 0.
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        // Captures 1 to 4 fill xMin, yMin, xMax and yMax in PdfWord's field order; text that fails
        // to parse becomes 0.
        words.push_back({unescapeHtml(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble(), page});
    }
    return words;
}

int pdfPageCount(const QString& pdfPath)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdfPath});
    // MultilineOption lets ^ and $ match the "Pages:" line anywhere in pdfinfo's output, not only
    // at its ends.
    static const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+)$)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pages.match(info);
    if (!m.hasMatch())
        throw std::runtime_error("pdfinfo shows no page count");
    return m.captured(1).toInt();
}

QString pdfPlainText(const QString& pdfPath)
{
    return run(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")});
}

PdfCrop renderPdfCrop(const QString& pdfPath, int dotsPerInch, int x, int y, int width, int height)
{
    // Renders only page 1 in grey, with antialiasing off for text and vectors so edges stay black
    // or white; -x/-y/-W/-H crop in pixels at the given resolution, and the PGM comes back on
    // stdout.
    const QByteArray pgm = runForBytes(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-f"),    QStringLiteral("1"),   QStringLiteral("-l"),         QStringLiteral("1"),
         QStringLiteral("-gray"), QStringLiteral("-aa"), QStringLiteral("no"),         QStringLiteral("-aaVector"),
         QStringLiteral("no"),    QStringLiteral("-r"),  QString::number(dotsPerInch), QStringLiteral("-x"),
         QString::number(x),      QStringLiteral("-y"),  QString::number(y),           QStringLiteral("-W"),
         QString::number(width),  QStringLiteral("-H"),  QString::number(height),      pdfPath});
    // "P5\n<width> <height>\n255\n" and then one byte per pixel.
    static const QRegularExpression header(QStringLiteral(R"(^P5\s+(\d+)\s+(\d+)\s+255\s)"));
    // Latin-1 maps each byte to one character, so capturedEnd(0) is also the byte offset of the
    // pixel data; the pattern takes exactly one whitespace byte after 255.
    const QRegularExpressionMatch m = header.match(QString::fromLatin1(pgm.left(64)));
    if (!m.hasMatch())
        throw std::runtime_error("pdftoppm gave no grey-scale image");
    PdfCrop crop;
    crop.width = m.captured(1).toInt();
    crop.height = m.captured(2).toInt();
    const qsizetype start = m.capturedEnd(0);
    // A 30 by 30 crop must leave exactly 900 bytes after the header; the cast makes the
    // multiplication use qsizetype.
    if (pgm.size() - start != qsizetype(crop.width) * crop.height)
        throw std::runtime_error("pdftoppm image has the wrong size");
    // Pixel bytes are kept row-major, matching PdfCrop::pixel's y * width + x indexing.
    crop.grey.assign(pgm.begin() + start, pgm.end());
    return crop;
}
