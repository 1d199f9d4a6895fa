// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "platform/OperatingSystem.h"

#include <QFile>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

namespace platform {

namespace {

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

} // namespace

QByteArray systemCharset()
{
    // A locale of its own, so the process's current locale stays as it is.
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return "ANSI_X3.4-1968"; // the set of the "C" locale, which glibc falls back to
    const QByteArray name = nl_langinfo_l(CODESET, user);
    freelocale(user);
    return name;
}

std::optional<QByteArray> encodeExactly(QStringView text, const QByteArray& charset)
{
    Converter there(charset.constData(), "UTF-8");
    Converter back("UTF-8", charset.constData());
    if (!there.valid() || !back.valid())
        return std::nullopt;
    // A lone surrogate goes in replaced, so it can never come back as the text itself.
    const std::optional<QByteArray> bytes = there.convert(text.toUtf8());
    if (!bytes)
        return std::nullopt;
    const std::optional<QByteArray> readBack = back.convert(*bytes);
    if (!readBack || QString::fromUtf8(*readBack) != text)
        return std::nullopt;
    return bytes;
}

FileNameRules hostFileNameRules()
{
    return FileNameRules::Posix;
}

QString nativePath(const QString& path)
{
    return path;
}

OutputFile::~OutputFile()
{
    if (handle_ >= 0)
        ::close(int(handle_));
}

bool OutputFile::fail(long long systemError)
{
    errorText_ = systemError == 0 ? QString() : QString::fromLocal8Bit(std::strerror(int(systemError)));
    return false;
}

bool OutputFile::open(const QString& path)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(errno);
    handle_ = fd;
    return true;
}

bool OutputFile::write(const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(int(handle_), data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(written < 0 ? errno : 0);
        data += written;
        size -= written;
    }
    return true;
}

bool OutputFile::close()
{
    const int fd = int(handle_);
    handle_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errno);
    return true;
}

} // namespace platform
