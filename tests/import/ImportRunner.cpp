// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "ImportRunner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <sqlite3.h>

#include <cctype>
#include <stdexcept>

// Starts the importer with the test's environment plus each `run.environment` entry, split at its
// first '=' (an entry without '=' is set to an empty value). `childSetup` runs in the child before
// the program is executed. `whileRunning` gets the process id once the start is confirmed, so a
// test can act on the live importer before the wait begins.
ImportResult runImport(const ImportRun& run)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : run.environment)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    if (run.childSetup)
        process.setChildProcessModifier(run.childSetup);
    process.start(QStringLiteral(PUSTAKORA_IMPORT_PROGRAM), run.arguments);
    if (!process.waitForStarted(10000))
        throw std::runtime_error("pustakora-import did not start");
    if (run.whileRunning)
        run.whileRunning(process.processId());
    // QProcess drains both pipes into its own buffers while waiting, so a chatty importer does not
    // stall on a full pipe before the output is read below.
    process.waitForFinished(180000);
    ImportResult result;
    // A run ended by a signal counts as crashed, and its `exitCode` then says nothing about how it
    // ended.
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

ImportResult runImport(const QStringList& arguments)
{
    // The plain form: no extra environment, no child setup and no callback while it runs.
    return runImport(ImportRun{arguments, {}, {}, {}});
}

// Opens the database read-only and returns the table's rows in rowid order, which is the order
// they were inserted. It throws when the file cannot be opened or the statement cannot be
// prepared, as for a table that does not exist.
std::vector<Row> readRows(const std::string& database, const std::string& table)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when the open fails, and it still has to be closed.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + database);
    }
    std::vector<Row> rows;
    sqlite3_stmt* stmt = nullptr;
    // The table name is put in double quotes, so a name like `bible_hindi` is used exactly as
    // given.
    const std::string sql = "SELECT Book, Chapter, Versecount, verse FROM \"" + table + "\" ORDER BY rowid";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int column) {
            const auto* value = sqlite3_column_text(stmt, column);
            // A NULL text column comes back as an empty string rather than a null pointer.
            return std::string(value ? reinterpret_cast<const char*>(value) : "");
        };
        rows.emplace_back(text(0), sqlite3_column_int(stmt, 1), sqlite3_column_int(stmt, 2), text(3));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

QByteArray fileHash(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // A file that cannot be opened hashes to the word "absent", so comparing a before and an after
    // also catches a file that appeared or vanished.
    if (!file.open(QIODevice::ReadOnly))
        return "absent";
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

void writeFile(const std::string& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path));
    // A short write is treated like a failed open: either one throws.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path);
}

// Returns the first sign of markup left in a verse as a short reason, or an empty string when none
// is found. For example, "a  b" gives "two spaces", a tab gives "character 9", and "x&amp;y" gives
// "escape &amp;".
std::string leftoverMarkup(const std::string& verse)
{
    if (!verse.empty() && (verse.front() == ' ' || verse.back() == ' '))
        return "space at an end";
    for (size_t i = 0; i < verse.size(); ++i) {
        const char c = verse[i];
        if (c == '<' || c == '>' || c == '\t' || c == '\r' || c == '\n' || c == '\x01')
            return std::string("character ") + std::to_string(static_cast<unsigned char>(c));
        if (c == ' ' && i + 1 < verse.size() && verse[i + 1] == ' ')
            return "two spaces";
        // U+F8F0..U+F8F2, the stand-ins for escaped &, < and >.
        if (verse.compare(i, 2, "\xEF\xA3") == 0 && i + 2 < verse.size() && static_cast<unsigned char>(verse[i + 2]) >= 0xB0
            && static_cast<unsigned char>(verse[i + 2]) <= 0xB2)
            return "stand-in character";
        if (c == '&') {
            size_t j = i + 1;
            while (j < verse.size() && (std::isalnum(static_cast<unsigned char>(verse[j])) || verse[j] == '#'))
                ++j;
            // The check needs at least one letter, digit or '#' between '&' and ';', so a bare
            // "&;" or "& b" is not reported.
            if (j > i + 1 && j < verse.size() && verse[j] == ';')
                return "escape " + verse.substr(i, j + 1 - i);
        }
    }
    return {};
}

// Builds a SWORD module from an OSIS file with osis2mod, then writes its .conf. It returns an
// empty string on success, or else the reason it failed.
std::string makeSwordModule(const std::string& swordPath, const std::string& osisFile, const std::string& name,
                            const QByteArray& conf, ModuleStorage storage)
{
    const QString osis2mod = QStandardPaths::findExecutable(QStringLiteral("osis2mod"));
    if (osis2mod.isEmpty())
        return "osis2mod (libsword-utils) is not installed";
    // Both compressed kinds go in the ztext folder and get the zip and book-block options. Only
    // `Enciphered` also gets a cipher key.
    const bool compressed = storage != ModuleStorage::Plain;
    const std::string data = (compressed ? "modules/texts/ztext/" : "modules/texts/rawtext/") + name;
    QDir().mkpath(QString::fromStdString(swordPath + "/" + data));
    QDir().mkpath(QString::fromStdString(swordPath + "/mods.d"));
    // SWORD looks for its locales beside the module folder it was pointed at.
    QFile::link(QStringLiteral("/usr/share/sword/locales.d"), QString::fromStdString(swordPath + "/locales.d"));
    QProcess process;
    QStringList arguments{QString::fromStdString(swordPath + "/" + data), QString::fromStdString(osisFile)};
    if (compressed)
        arguments << QStringLiteral("-z") << QStringLiteral("z") << QStringLiteral("-b") << QStringLiteral("4");
    if (storage == ModuleStorage::Enciphered)
        arguments << QStringLiteral("-c") << QString::fromLatin1(testCipherKey);
    process.start(osis2mod, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return "osis2mod failed: " + process.readAllStandardError().toStdString()
               + process.readAllStandardOutput().toStdString();
    // The section name is the module name, and `DataPath` is relative to `swordPath`. The caller's
    // `conf` text is appended after the driver lines.
    writeFile(swordPath + "/mods.d/" + name + ".conf",
              "[" + QByteArray::fromStdString(name) + "]\nDataPath=./" + QByteArray::fromStdString(data) + "/\n"
                  + (compressed ? "ModDrv=zText\nCompressType=ZIP\nBlockType=BOOK\n" : "ModDrv=RawText\n") + conf);
    return {};
}
