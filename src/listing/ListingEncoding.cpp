#include "listing/ListingEncoding.h"

#include <QString>

#include <cerrno>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#endif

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

#ifdef _WIN32

std::optional<QByteArray> encodeExactlyImpl(QStringView text, const QByteArray& charset)
{
    if (!charset.toUpper().startsWith("CP"))
        return std::nullopt;
    bool ok = false;
    const UINT codePage = charset.mid(2).toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (text.isEmpty())
        return QByteArray();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int units = int(text.size());
    // No best-fit look-alikes: a character without its own code must make this fail.
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, units, nullptr, 0,
                                         nullptr, &usedDefault);
    if (size <= 0)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    usedDefault = FALSE;
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, units, bytes.data(), size, nullptr,
                        &usedDefault);
    if (usedDefault)
        return std::nullopt;
    const int back = MultiByteToWideChar(codePage, 0, bytes.constData(), size, nullptr, 0);
    QString readBack(back, Qt::Uninitialized);
    MultiByteToWideChar(codePage, 0, bytes.constData(), size,
                        reinterpret_cast<wchar_t*>(readBack.data()), back);
    if (readBack != text)
        return std::nullopt;
    return bytes;
}

#else

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1)); }

    // Strict: any character the target lacks, or any malformed input, makes it fail.
    std::optional<QByteArray> convert(const QByteArray& in)
    {
        QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
        char* inPtr = const_cast<char*>(in.constData());
        size_t inLeft = size_t(in.size());
        size_t done = 0;
        bool flushed = false;
        while (!flushed) {
            char* outPtr = out.data() + done;
            size_t outLeft = size_t(out.size()) - done;
            // Once the input is through, one call without input ends a stateful encoding in its
            // initial state.
            const bool flushing = inLeft == 0;
            const size_t result = flushing ? iconv(cd_, nullptr, nullptr, &outPtr, &outLeft)
                                           : iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            done = size_t(outPtr - out.data());
            if (result == static_cast<size_t>(-1)) {
                if (errno != E2BIG)
                    return std::nullopt;
                out.resize(out.size() * 2);
                continue;
            }
            if (result != 0) // irreversible substitutions
                return std::nullopt;
            flushed = flushing;
        }
        out.truncate(qsizetype(done));
        return out;
    }

private:
    iconv_t cd_;
};

std::optional<QByteArray> encodeExactlyImpl(QStringView text, const QByteArray& charset)
{
    Converter there(charset.constData(), "UTF-8");
    Converter back("UTF-8", charset.constData());
    if (!there.valid() || !back.valid())
        return std::nullopt;
    const std::optional<QByteArray> bytes = there.convert(utf8(text));
    if (!bytes)
        return std::nullopt;
    const std::optional<QByteArray> readBack = back.convert(*bytes);
    // Compared with the text itself, so a lone surrogate never counts as held exactly.
    if (!readBack || QString::fromUtf8(*readBack) != text)
        return std::nullopt;
    return bytes;
}

#endif

} // namespace

QByteArray utf8WithByteOrderMark(QStringView text)
{
    return QByteArray("\xEF\xBB\xBF") + utf8(text);
}

std::optional<QByteArray> encodeExactly(QStringView text, const QByteArray& charset)
{
    if (charset.isEmpty())
        return std::nullopt;
    return encodeExactlyImpl(text, charset);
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
#ifdef _WIN32
    return "CP" + QByteArray::number(GetACP());
#else
    // A locale of its own, so the process's current locale stays as it is.
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return "ANSI_X3.4-1968"; // the set of the "C" locale, which glibc falls back to
    const QByteArray name = nl_langinfo_l(CODESET, user);
    freelocale(user);
    return name;
#endif
}

} // namespace listing
