#include "listing/ListingEncoding.h"

#include "platform/OperatingSystem.h"

#include <QString>

namespace listing {

namespace {

void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// QString::toUtf8 would write "?" for a lone surrogate; the saved file wants U+FFFD.
QByteArray utf8(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

bool isUtf8(const QByteArray& charset)
{
    const QByteArray name = charset.toUpper();
    return name == "UTF-8" || name == "UTF8" || name == "CP65001";
}

} // namespace

QByteArray utf8WithByteOrderMark(QStringView text)
{
    return QByteArray("\xEF\xBB\xBF") + utf8(text);
}

std::optional<QByteArray> encodeExactly(QStringView text, const QByteArray& charset)
{
    if (charset.isEmpty())
        return std::nullopt;
    return platform::encodeExactly(text, charset);
}

QByteArray encodeListing(QStringView text, SaveEncoding encoding, const QByteArray& systemCharset)
{
    if (encoding == SaveEncoding::SystemDefault && !isUtf8(systemCharset)) {
        if (std::optional<QByteArray> bytes = encodeExactly(text, systemCharset))
            return *bytes;
    }
    return utf8WithByteOrderMark(text);
}

QByteArray systemCharset()
{
    return platform::systemCharset();
}

} // namespace listing
