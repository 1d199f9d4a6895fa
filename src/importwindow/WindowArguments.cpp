// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/WindowArguments.h"

namespace importwindow {

// Walks the arguments once, left to right. The first error met stops the walk and returns what was
// parsed so far with `error` set, so later arguments are never looked at: ["--database", "a.db",
// "b", "c"] gives database a.db, source b, and an error naming c.
WindowArguments parseWindowArguments(const QStringList& arguments, const QString& defaultDatabase)
{
    WindowArguments parsed;
    parsed.database = defaultDatabase;
    // After "--" every argument, even "-x" or "--help", is taken as the source.
    bool optionsEnded = false;
    bool sourceGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            // Help does not stop the walk: later arguments are still checked, so "--help --bogus"
            // still comes back with an error.
            parsed.help = true;
        } else if (!optionsEnded && argument == QLatin1String("--database")) {
            // "--database" as the last argument, or followed by an empty one, is an error;
            // otherwise the next argument is consumed even if it begins with "-".
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                parsed.error = QStringLiteral("--database memerlukan jalur berkas kitab suci");
                return parsed;
            }
            parsed.database = arguments[++i];
        } else if (!optionsEnded && argument.startsWith(QLatin1String("--database="))) {
            // sizeof counts the terminating zero, hence the minus one: the prefix is 11
            // characters, so "--database=x.db" gives "x.db".
            parsed.database = argument.mid(qsizetype(sizeof("--database=") - 1));
            if (parsed.database.isEmpty()) {
                parsed.error = QStringLiteral("--database memerlukan jalur berkas kitab suci");
                return parsed;
            }
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            parsed.error = QStringLiteral("pilihan tidak dikenal: %1").arg(argument);
            return parsed;
        } else if (sourceGiven) {
            parsed.error = QStringLiteral("hanya satu SUMBER: %1").arg(argument);
            return parsed;
        } else {
            parsed.source = argument;
            sourceGiven = true;
        }
    }
    return parsed;
}

// %1 is the default database, so the help shows which file is written when no --database is given.
QString windowHelpText(const QString& defaultDatabase)
{
    return QStringLiteral("Pemakaian: pustakora-import-window [--database BERKAS] [SUMBER]\n"
                          "\n"
                          "Membuka jendela \"Tambah terjemahan\": memilih sumber (berkas, folder, zip atau\n"
                          "modul SWORD), melihat isinya, lalu mengimpornya ke salah satu edisi Pustakora.\n"
                          "\n"
                          "  SUMBER             sumber yang langsung dibaca saat jendela terbuka\n"
                          "  --database BERKAS  berkas kitab suci yang ditulis (bawaan: %1)\n"
                          "  --help             menampilkan teks ini\n"
                          "\n"
                          "Untuk skrip: pustakora-import --help.\n")
        .arg(defaultDatabase);
}

} // namespace importwindow
