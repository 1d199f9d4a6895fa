// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// pustakora-import: fills edition tables of a scripture file from SWORD modules, OSIS, USFM, USX
// and Zefania sources and the Bible apps' module files, or says what such a source is.

#include "import/EditionWriter.h"
#include "import/ImportError.h"
#include "import/cli/CancelWatch.h"
#include "import/cli/CommandLine.h"
#include "import/cli/Importer.h"
#include "import/cli/InterruptSignals.h"
#include "import/cli/ProgressLines.h"
#include "import/sources/SwordFolders.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    import::findSwordFolders();
    import::installInterruptHandlers();
    QTextStream out(stdout);
    QTextStream err(stderr);

    import::Invocation invocation;
    try {
        invocation = import::parseCommandLine(app.arguments().mid(1));
    } catch (const import::ImportError& e) {
        err << "pustakora-import: " << e.what() << "\nTry pustakora-import --help.\n";
        return 2;
    }
    // With --progress-lines the parent reads the end from standard output as well; standard
    // error says it as it always does.
    auto tell = [&](const import::ProgressEvent& event) {
        if (invocation.progressLines)
            out << import::progressLine(event);
        out.flush();
    };
    if (invocation.progressLines)
        import::watchStandardInputForCancel();
    try {
        return import::runInvocation(invocation, out, err);
        // By the time a failure arrives here the writer has put the file back, or found that it
        // could not, which failureOutcome() then says instead of "Nothing was changed.".
    } catch (const import::ImportError& e) {
        tell(import::ProgressEvent::failed(QString::fromUtf8(e.what()), import::failureOutcome()));
        err << "pustakora-import: " << e.what() << '\n' << import::failureOutcome() << '\n';
        return 1;
    } catch (const import::Interrupted&) {
        const QString outcome = import::failureOutcome();
        tell(import::ProgressEvent::cancelled(outcome));
        if (outcome == QLatin1String("Nothing was changed."))
            err << "pustakora-import: interrupted; nothing was changed.\n";
        else
            err << "pustakora-import: interrupted.\n" << outcome << '\n';
        return 130;
    } catch (const std::exception& e) {
        tell(import::ProgressEvent::failed(QString::fromUtf8(e.what()), import::failureOutcome()));
        err << "pustakora-import: " << e.what() << '\n' << import::failureOutcome() << '\n';
        return 1;
    }
}
