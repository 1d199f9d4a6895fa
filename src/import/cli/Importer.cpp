// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/cli/Importer.h"

#include "import/cli/Progress.h"
#include "import/cli/ProgressLines.h"
#include "import/run/ImportRun.h"
#include "import/sources/SourceFacts.h"
#include "import/sources/SourceReader.h"
#include "import/sources/SwordFolders.h"
#include "import/sources/SwordSource.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace import {

namespace {

// Prints one row per Bible module that SwordSource reports. The name column is as wide as the
// longest name but never narrower than the six letters of "Module", plus two spaces. For example,
// names "KJV" and "ASV1901" give width 7, so a column of 9. An empty list prints only the note and
// still exits with 0.
int listModules(QTextStream& out)
{
    SwordSource sword;
    const std::vector<ModuleInfo> modules = sword.bibleModules();
    if (modules.empty()) {
        out << noModulesNote();
        return 0;
    }
    qsizetype width = 6;
    for (const ModuleInfo& m : modules)
        width = std::max(width, m.name.size());
    out << QStringLiteral("Module").leftJustified(width + 2) << "Language  Description\n";
    for (const ModuleInfo& m : modules)
        out << m.name.leftJustified(width + 2) << m.language.leftJustified(10) << m.description << '\n';
    return 0;
}

// Reports on the first request's source without writing anything. Each book read moves the
// terminal progress line, which is cleared before any output so the report does not start on a
// half-overwritten status line.
int inspect(const TableRequest& request, QTextStream& out)
{
    Progress progress;
    SourceReader sources([&](const QString& source, const QString& book) {
        progress.step(QStringLiteral("Reading %1: %2").arg(source, book));
    });
    const SourceFacts facts = inspectSource(sources, request);
    progress.clear();

    // Labels are padded to 13 columns. The longest label, "First verse:", has 12 characters, so at
    // least one space always separates label from value.
    auto line = [&](const char* label, const QString& value) {
        out << QString::fromLatin1(label).leftJustified(13) << value << '\n';
    };
    line("Source:", facts.source);
    line("Format:", facts.format);
    line("Language:", facts.language.isEmpty() ? QStringLiteral("(not given)") : facts.language);
    line("Books:", QString::number(facts.books.size()));
    line("Chapters:", QString::number(facts.chapters));
    line("Verses:", QString::number(facts.verses));
    if (!facts.firstReference.isEmpty())
        line("First verse:", facts.firstReference + QStringLiteral("  ") + facts.firstText);
    line("Book names:", facts.namesFrom);
    // The OSIS id column fits the longest id plus two spaces. For example, ids "Gen" and "Exod"
    // give width 4, which prints as "  Gen   Genesis  (50 chapters, 1533 verses)".
    qsizetype width = 0;
    for (const SourceFacts::Book& book : facts.books)
        width = std::max(width, book.osisId.size());
    for (const SourceFacts::Book& book : facts.books)
        out << "  " << book.osisId.leftJustified(width + 2) << book.name << "  (" << book.chapters
            << (book.chapters == 1 ? " chapter, " : " chapters, ") << book.verses
            << (book.verses == 1 ? " verse)" : " verses)") << '\n';
    for (const QString& warning : facts.warnings)
        out << "Warning: " << warning << '\n';
    return 0;
}

} // namespace

// Help, List and Inspect return before any request is read. Only Import and Map reach
// importTables. An ImportError or Interrupted thrown inside is not caught here, so it reaches the
// caller, and the Progress destructor clears the status line on the way out.
int runInvocation(const Invocation& invocation, QTextStream& out, QTextStream& err)
{
    if (invocation.mode == Invocation::Mode::Help) {
        out << helpText();
        return 0;
    }
    if (invocation.mode == Invocation::Mode::List)
        return listModules(out);
    if (invocation.mode == Invocation::Mode::Inspect)
        return inspect(invocation.requests.front(), out);

    // In Map mode the requests come from the mapping file, and any request given on the command
    // line is ignored.
    const std::vector<TableRequest> requests
        = invocation.mode == Invocation::Mode::Map ? readMapFile(invocation.mapFile) : invocation.requests;
    Progress progress;
    // Each line goes out at once: the parent shows it while the import goes on.
    auto tell = [&](const ProgressEvent& event) {
        if (!invocation.progressLines)
            return;
        out << progressLine(event);
        out.flush();
    };
    // One counter serves all tables, so book numbers keep rising from 1 across the whole run
    // instead of restarting per table.
    int booksBegun = 0;
    ImportListener listener;
    listener.reading = [&](const QString& source, const QString& book) {
        progress.step(QStringLiteral("Reading %1: %2").arg(source, book));
        tell(ProgressEvent::bookRead(source, book));
    };
    listener.writing = [&](const QString& table, const QString& book) {
        progress.step(QStringLiteral("Writing %1: %2").arg(table, book));
        tell(ProgressEvent::bookBegun(++booksBegun, table, book));
    };
    // The status line is cleared first so the note starts at the left margin. Flushing err makes
    // it appear at once rather than at exit.
    listener.note = [&](const QString& line) {
        progress.clear();
        err << "pustakora-import: note: " << line << '\n';
        err.flush();
        tell(ProgressEvent::note(line));
    };
    const ImportResult result = importTables(invocation.database, requests, listener);
    progress.clear();
    const ImportTotals& total = result.totals;

    // A single request is named by its table, otherwise by a count such as "3 tables".
    const QString tables = requests.size() == 1 ? requests.front().table : QStringLiteral("%1 tables").arg(requests.size());
    // With progress lines, standard output carries only event lines, so the human summary is left
    // out there.
    if (!invocation.progressLines)
        out << summaryLine(tables, invocation.database, total.rows, total.books, total.chapters, progress.seconds());
    // Writer notes go out before the finished event, so a parent that stops reading at "finished"
    // still gets them.
    for (const QString& line : result.writerNotes) {
        err << "pustakora-import: note: " << line << '\n';
        tell(ProgressEvent::note(line));
    }
    tell(ProgressEvent::finished(total));
    return 0;
}

} // namespace import
