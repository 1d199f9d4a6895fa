// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// What every reader's result must hold, whatever the input: verses numbered from 1 and in order
// within a book, and verse text with no white space at its ends, no run of it, no empty row.

#include "import/ScriptureText.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace import_fuzz {

inline bool isLayoutSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

inline void requireFinishedText(const QString& text, const char* what)
{
    bool bad = text.isEmpty() || isLayoutSpace(text.front()) || isLayoutSpace(text.back());
    for (qsizetype i = 0; i < text.size() && !bad; ++i)
        bad = isLayoutSpace(text[i]) && (text[i] != QLatin1Char(' ') || (i > 0 && isLayoutSpace(text[i - 1])));
    if (bad) {
        std::fprintf(stderr, "%s: white space not collapsed, or empty: [%s]\n", what, text.toUtf8().constData());
        std::abort();
    }
}

inline void requireWellFormed(const import::ScriptureText& text)
{
    for (const import::SourceBook& book : text.books) {
        for (size_t i = 0; i < book.verses.size(); ++i) {
            const import::SourceVerse& v = book.verses[i];
            requireFinishedText(v.text, "verse");
            const bool ordered = v.chapter >= 1 && v.verse >= 1
                                 && (i == 0 || book.verses[i - 1].chapter < v.chapter
                                     || (book.verses[i - 1].chapter == v.chapter && book.verses[i - 1].verse < v.verse));
            if (!ordered) {
                std::fprintf(stderr, "%s %d:%d out of order\n", book.osisId.toUtf8().constData(), v.chapter, v.verse);
                std::abort();
            }
        }
    }
}

} // namespace import_fuzz
