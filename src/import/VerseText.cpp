#include "import/VerseText.h"

namespace import {

namespace {

bool isWhite(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// No space goes before these where markup stood...
bool isClosing(QChar c)
{
    static const QString closing = QStringLiteral(".,;:!?)]}\u00BB\u2026\u201D\u2019");
    return closing.contains(c);
}

// ...nor after these.
bool isOpening(QChar c)
{
    static const QString opening = QStringLiteral("([{\u00AB\u00BF\u00A1\u201C\u2018");
    return opening.contains(c);
}

} // namespace

QString VerseText::finished(QStringView raw)
{
    QString placed;
    placed.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != softBreakMark) {
            placed += c;
            continue;
        }
        qsizetype j = i + 1;
        while (j < raw.size() && raw[j] == softBreakMark)
            ++j;
        i = j - 1;
        if (placed.isEmpty() || j >= raw.size())
            continue;
        const QChar before = placed.back();
        const QChar after = raw[j];
        if (!isWhite(before) && !isWhite(after) && !isOpening(before) && !isClosing(after))
            placed += QLatin1Char(' ');
    }

    QString out;
    out.reserve(placed.size());
    bool pendingSpace = false;
    for (const QChar c : placed) {
        if (isWhite(c)) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) {
            out += QLatin1Char(' ');
            pendingSpace = false;
        }
        out += c;
    }
    return out;
}

} // namespace import
