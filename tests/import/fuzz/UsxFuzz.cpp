// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzzes the USX reader against the properties every reading must hold. Refusing an input with a
// message is a fine outcome.
#include "import/ImportError.h"
#include "import/sources/UsxSource.h"

#include "fuzz/ReaderProperties.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        import::ScriptureText text;
        import::readUsxBook({QStringLiteral("fuzz.usx"), bytes}, text, [](const QString&){});
        import_fuzz::requireWellFormed(text);
    } catch (const import::ImportError&) {
    }
    return 0;
}
