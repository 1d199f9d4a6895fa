// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzzes the USFM reader: any input is either refused with an ImportError or read into verses
// that hold plain text, in order.
#include "import/ImportError.h"
#include "import/sources/UsfmSource.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void violation(const import::SourceBook& book, const import::SourceVerse& verse, const char* what)
{
    std::fprintf(stderr, "%s %d:%d \"%s\": %s\n", book.osisId.toUtf8().constData(), verse.chapter, verse.verse,
                 verse.text.toUtf8().constData(), what);
    std::abort();
}

void check(const import::ScriptureText& text)
{
    for (const import::SourceBook& book : text.books) {
        int chapter = 0;
        int verse = 0;
        for (const import::SourceVerse& v : book.verses) {
            if (v.chapter < 1 || v.verse < 1)
                violation(book, v, "not a verse");
            if (v.chapter < chapter || (v.chapter == chapter && v.verse <= verse))
                violation(book, v, "out of order");
            chapter = v.chapter;
            verse = v.verse;
            const QString& t = v.text;
            if (!t.isEmpty() && (t.front() == u' ' || t.back() == u' '))
                violation(book, v, "a space at an end");
            if (t.contains(QLatin1String("  ")))
                violation(book, v, "a run of spaces");
            for (const QChar c : t)
                if (c == u'\\' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'~')
                    violation(book, v, "markup or white space left in the text");
            for (qsizetype i = 0; i < t.size(); ++i) {
                if (!t[i].isSurrogate())
                    continue;
                if (!t[i].isHighSurrogate() || i + 1 >= t.size() || !t[i + 1].isLowSurrogate())
                    violation(book, v, "a surrogate cut from its pair");
                ++i;
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray usfm;
    // An odd first byte starts the input inside a verse, so that short inputs reach the verse
    // text; an even one (a fixture's backslash) takes the input as it is.
    if (size > 0 && (data[0] & 1)) {
        usfm = "\\id GEN\n\\c 1\n\\v 1 ";
        ++data;
        --size;
    }
    usfm.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    import::ScriptureText text;
    try {
        import::readUsfmBook(QStringLiteral("fuzz.usfm"), usfm, text);
    } catch (const import::ImportError&) {
        return 0; // refused, with a message: fine
    }
    check(text);
    return 0;
}
