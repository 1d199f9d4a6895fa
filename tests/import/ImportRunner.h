// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// Runs the built pustakora-import as a user would, and reads what it wrote.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

struct ImportResult {
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

struct ImportRun {
    QStringList arguments;
    QStringList environment;                      // extra NAME=VALUE entries
    std::function<void()> childSetup;             // runs in the child before exec
    std::function<void(qint64 pid)> whileRunning; // runs once the child has started
};

ImportResult runImport(const ImportRun& run);
ImportResult runImport(const QStringList& arguments);

using Row = std::tuple<std::string, int, int, std::string>; // Book, Chapter, Versecount, verse
std::vector<Row> readRows(const std::string& database, const std::string& table);
// The sha256 of a file's bytes, or "absent".
QByteArray fileHash(const std::string& path);
void writeFile(const std::string& path, const QByteArray& bytes);
// What markup or its handling would leave in a verse: a tag's brackets, an escape, a run of
// spaces, a space at either end, a tab or line end, this program's own stand-ins. Empty if none.
std::string leftoverMarkup(const std::string& verse);

// How osis2mod stores a module: verse by verse as written (RawText); in zlib blocks of a book
// (zText, as CrossWire's modules are); or so, enciphered with testCipherKey (the conf says
// whether it holds the key).
enum class ModuleStorage { Plain, Compressed, Enciphered };
inline constexpr char testCipherKey[] = "Kunci7890";

// Makes a SWORD module of an OSIS file with osis2mod, in `swordPath` (a private module folder,
// with SWORD's locales linked in) under mods.d/<name>.conf; `conf` is the conf after its first
// line and its driver's lines. Returns what went wrong, or an empty string.
std::string makeSwordModule(const std::string& swordPath, const std::string& osisFile, const std::string& name,
                            const QByteArray& conf, ModuleStorage storage = ModuleStorage::Plain);
