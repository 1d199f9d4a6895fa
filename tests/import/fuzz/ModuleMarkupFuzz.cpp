// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzzes the three module markups: the first byte chooses the app, the rest is one stored verse.
// Whatever the input, a verse comes out finished by the one verse-text rule (or empty), or is
// refused with a problem.
#include "import/sources/ModuleMarkup.h"

#include "fuzz/ReaderProperties.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString stored = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QString problem;
    std::optional<QString> text;
    switch (data[0] % 3) {
    case 0:
        text = import::myBibleVerseText(stored, &problem);
        break;
    case 1:
        text = import::mySwordVerseText(stored, &problem);
        break;
    default:
        text = import::eSwordVerseText(stored, &problem);
        break;
    }
    if (!text && problem.isEmpty()) {
        std::fprintf(stderr, "refused without a problem\n");
        std::abort();
    }
    if (text && !text->isEmpty())
        import_fuzz::requireFinishedText(*text, "verse");
    return 0;
}
