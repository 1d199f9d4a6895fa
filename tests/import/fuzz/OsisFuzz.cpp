// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzzes the OSIS reader, as a file and as the stored entries of a SWORD module, against the
// properties every reading must hold. Refusing an input with a message is a fine outcome.
#include "import/ImportError.h"
#include "import/sources/OsisSource.h"

#include "fuzz/ReaderProperties.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const import::ScriptureText text = import::readOsis({QStringLiteral("fuzz.osis.xml"), bytes}, [](const QString&) {});
        import_fuzz::requireWellFormed(text);
    } catch (const import::ImportError&) {
    }

    QString problem;
    const std::optional<QString> entry = import::osisEntryText(QString::fromUtf8(bytes), &problem);
    if (entry && !entry->isEmpty())
        import_fuzz::requireFinishedText(*entry, "entry");
    if (!entry && problem.isEmpty()) {
        std::fprintf(stderr, "an entry refused without a reason\n");
        std::abort();
    }
    return 0;
}
