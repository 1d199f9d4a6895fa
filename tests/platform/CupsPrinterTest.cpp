// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// The real printer path: the default printer through CUPS. This process's environment makes the
// cups-pdf queue of the tests' own scheduler (tools/print-server) its default, so the printed page
// arrives as a PDF file that can be read back, and the machine's default printer stays untouched.
#include "PdfText.h"
#include "PrinterLayout.h"
#include "listing/PrintAction.h"
#include "platform/qt/QtPrinter.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>

#include <pwd.h>
#include <unistd.h>

namespace {

QString runC(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Where cups-pdf puts the files of this user's jobs: its "Out" folder (with ${HOME} and ${USER}
// of the job's owner), or its folder for jobs it cannot match to a user.
QStringList cupsPdfFolders()
{
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QString anonymous = QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        static const QRegularExpression setting(QStringLiteral(R"(^\s*(Out|AnonDirName)\s+(\S.*?)\s*$)"));
        for (const QString& line : QString::fromLocal8Bit(conf.readAll()).split(u'\n')) {
            const QRegularExpressionMatch m = setting.match(line);
            if (m.hasMatch())
                (m.captured(1) == u"Out" ? out : anonymous) = m.captured(2);
        }
    }
    const passwd* user = getpwuid(getuid());
    if (user) {
        out.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(user->pw_dir));
        out.replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(user->pw_name));
    }
    return {out, anonymous};
}

QSet<QString> pdfFilesIn(const QStringList& folders)
{
    QSet<QString> files;
    for (const QString& folder : folders) {
        for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            files.insert(info.absoluteFilePath());
    }
    return files;
}

bool jobsPending(const QString& printer)
{
    return !runC(QStringLiteral("lpstat"), {QStringLiteral("-o"), printer}).trimmed().isEmpty();
}

} // namespace

TEST(CupsPrinter, ListingPrintsAsOnePageOnTheDefaultPrinter)
{
    const QPrinterInfo current = QPrinterInfo::defaultPrinter();
    ASSERT_FALSE(current.isNull()) << "no default printer: run it through ctest, which starts tools/print-server";
    // Never send test pages to paper.
    const QString device = runC(QStringLiteral("lpstat"), {QStringLiteral("-v"), current.printerName()});
    ASSERT_TRUE(device.contains(QStringLiteral("cups-pdf:/")))
        << "default printer is not cups-pdf: " << device.toStdString();

    const QStringList folders = cupsPdfFolders();
    const QSet<QString> before = pdfFilesIn(folders);

    platform::QtPrinter printer;
    const QString label = QStringLiteral("TelvoranLAB Alkitab B.Indonesia");
    listing::ListingText listing(
        QStringLiteral("Kejadian 1:1--Pada awal segala sesuatu Allah menjadikan langit dan bumi.\r\n"));
    listing::printListing(listing, {label, 200}, printer);
    EXPECT_EQ(listing.lineCount(), 2);

    // The spooler and cups-pdf work on their own time: wait for the job to leave the queue and
    // its file to appear, up to two minutes.
    QSet<QString> arrived;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 120000) {
        arrived = pdfFilesIn(folders) - before;
        if (!arrived.isEmpty() && !jobsPending(current.printerName()))
            break;
        QThread::msleep(250);
    }
    struct RemoveAtEnd {
        QSet<QString> files;
        ~RemoveAtEnd()
        {
            for (const QString& file : files)
                QFile::remove(file);
        }
    } cleanUp{arrived};
    ASSERT_EQ(arrived.size(), 1) << "PDF files looked for in " << folders.join(u", ").toStdString();
    const QString pdf = *arrived.begin();
    for (qint64 size = -1; size != QFileInfo(pdf).size();) { // until cups-pdf has finished writing
        size = QFileInfo(pdf).size();
        QThread::msleep(250);
    }

    // The page as the printer laid it out.
    const QSize area = printer.open();
    const auto [resolution, origin] = printerLayout(QPrinter(current, QPrinter::HighResolution));
    const int lineHeight = printer.textHeight(QString());

    EXPECT_EQ(pdfPageCount(pdf), 1);

    // cups-pdf redraws the page through Ghostscript, whose fonts lose the link to the letters;
    // the text cannot be read back, but its lines can: the listing line and the label, one line
    // height apart.
    QList<double> lineTops;
    for (const PdfWord& word : pdfWords(pdf)) {
        if (std::none_of(lineTops.begin(), lineTops.end(), [&](double top) { return std::abs(top - word.yMin) < 1; }))
            lineTops.append(word.yMin);
    }
    std::sort(lineTops.begin(), lineTops.end());
    ASSERT_EQ(lineTops.size(), 2);
    EXPECT_NEAR(lineTops[1] - lineTops[0], lineHeight * 72.0 / resolution, 0.2);
    EXPECT_NEAR(lineTops[0], (origin.y() + 200) * 72.0 / resolution, 2.0);

    // The frame's bottom-right corner, to the printer pixel.
    const int right = origin.x() + area.width() - 200 - 1;
    const int bottom = origin.y() + area.height() - 200 - 1;
    const PdfCrop corner = renderPdfCrop(pdf, resolution, right - 10, bottom - 10, 20, 20);
    EXPECT_LT(corner.pixel(10, 5), 128) << "right edge";
    EXPECT_LT(corner.pixel(5, 10), 128) << "bottom edge";
    EXPECT_GT(corner.pixel(11, 5), 128) << "outside the right edge";
    EXPECT_GT(corner.pixel(5, 11), 128) << "below the bottom edge";
    EXPECT_GT(corner.pixel(5, 5), 128) << "inside the frame";
}
