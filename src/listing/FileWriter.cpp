#include "listing/FileWriter.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#ifdef _WIN32
#include <algorithm>
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace listing {

namespace {

std::string reason(int error)
{
    return std::strerror(error);
}

[[noreturn]] void throwWriteError(int error)
{
    if (error == 0)
        throw std::runtime_error("Stream write error");
    throw std::runtime_error("Stream write error: " + reason(error));
}

#ifdef _WIN32
int openForWriting(const QString& path)
{
    return _wopen(reinterpret_cast<const wchar_t*>(path.utf16()),
                  _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long long writeSome(int fd, const char* data, long long size)
{
    return _write(fd, data, unsigned(std::min<long long>(size, 1 << 30)));
}
int closeFile(int fd) { return _close(fd); }
#else
int openForWriting(const QString& path)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}
long long writeSome(int fd, const char* data, long long size)
{
    return ::write(fd, data, size_t(size));
}
int closeFile(int fd) { return ::close(fd); }
#endif

} // namespace

void writeFile(const QString& path, QByteArrayView bytes)
{
    const int fd = openForWriting(path);
    if (fd < 0) {
        const int error = errno;
        throw std::runtime_error("Cannot create file \"" + path.toStdString() + "\". " + reason(error));
    }
    const char* data = bytes.data();
    long long left = bytes.size();
    while (left > 0) {
        const long long written = writeSome(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : 0;
            closeFile(fd);
            throwWriteError(error);
        }
        data += written;
        left -= written;
    }
    // Some file systems report a failed write only here.
    if (closeFile(fd) != 0 && errno != EINTR)
        throwWriteError(errno);
}

} // namespace listing
