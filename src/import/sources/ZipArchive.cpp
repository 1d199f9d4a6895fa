// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/ZipArchive.h"

#include "import/ImportError.h"
#include "import/Interrupt.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <zip.h>

#include <array>

namespace import {

namespace {

// The Unix file type bits of an entry's external attributes (their upper half), and a link's.
constexpr zip_uint32_t unixTypeMask = 0170000;
constexpr zip_uint32_t unixSymlink = 0120000;

// Returns an empty string when the entry name may be unpacked under a folder, otherwise the words
// that finish the refusal message; names reach it with '\' already turned into '/'.
QString nameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("has no name");
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("is an absolute path");
    // A letter then a colon at the start ("C:x.usfm") would address a drive on Windows rather than
    // the target folder.
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter())
        return QStringLiteral("names a drive");
    // Control characters and any colon are refused anywhere in the name, so "a:b" fails here even
    // though the drive test above did not match.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c == QLatin1Char(':'))
            return QStringLiteral("holds a character no file name may hold");
    // Only whole ".." parts count: "a/../b" is refused, while "a..b" or "..x" pass.
    for (const QStringView part : QStringView(name).split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return QStringLiteral("leads out of the folder it is unpacked into (\"..\")");
    return {};
}

QString zipErrorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

} // namespace

// Only the first four bytes are read: a local file header signature, or the
// end-of-central-directory signature that an empty zip starts with. An unreadable file, or one
// shorter than four bytes, gives false.
bool startsAsZip(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArrayLiteral("PK\x03\x04") || head == QByteArrayLiteral("PK\x05\x06");
}

// Every entry is checked here, before anything is unpacked, so one bad name, encrypted entry or
// link refuses the whole zip; entries_ lists them in the archive's index order.
ZipArchive::ZipArchive(const QString& path, ZipLimits limits) : path_(path), limits_(limits), file_(path)
{
    // libzip reads the zip from memory that maps the file: the same on every system, whatever
    // characters the path holds, and nothing copied.
    if (!file_.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot open %1: %2").arg(path, file_.errorString()));
    const qint64 size = file_.size();
    const uchar* bytes = size > 0 ? file_.map(0, size) : nullptr;
    if (size > 0 && !bytes)
        fail(QStringLiteral("cannot read %1: %2").arg(path, file_.errorString()));
    zip_error_t error;
    zip_error_init(&error);
    // The mapped bytes belong to file_, which lives as long as archive_; the flag 0 leaves freeing
    // that buffer to file_, not libzip.
    zip_source_t* source = zip_source_buffer_create(bytes, static_cast<zip_uint64_t>(size), 0, &error);
    if (source)
        archive_.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive_) {
        const QString why = zipErrorText(&error);
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        fail(QStringLiteral("%1 is no zip that can be read: %2").arg(path, why));
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
    // The count is compared before any entry is read, so an oversized directory is refused at
    // once.
    if (count > limits_.entries)
        fail(QStringLiteral("%1 holds %2 entries, more than the %3 a source may have; the zip is refused")
                 .arg(path)
                 .arg(count)
                 .arg(limits_.entries));
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive_.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            fail(QStringLiteral("%1: entry %2 cannot be read: %3")
                     .arg(path)
                     .arg(i)
                     .arg(QString::fromUtf8(zip_strerror(archive_.get()))));
        ZipEntry entry;
        entry.index = index;
        // Some Windows tools write '\' between folders.
        entry.name = QString::fromUtf8(stat.name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A size libzip does not report counts as 0: unpack then refuses the entry at its first
        // byte, and the ratio test treats a packed size of 0 as 1.
        entry.compressedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? static_cast<qint64>(stat.comp_size) : 0;
        entry.declaredSize = (stat.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(stat.size) : 0;
        auto refuse = [&](const QString& problem) {
            fail(QStringLiteral("%1: entry \"%2\" %3; the zip is refused").arg(path, entry.name, problem));
        };
        if (const QString problem = nameProblem(entry.name); !problem.isEmpty())
            refuse(problem);
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            refuse(QStringLiteral("is encrypted; pustakora-import reads no encrypted zip (unpack it with its password "
                                  "first)"));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The upper 16 bits hold a Unix mode only for entries made on Unix; entries from other
        // systems are never judged links. For example, mode 0120777 masked with 0170000 gives
        // 0120000.
        if (zip_file_get_external_attributes(archive_.get(), index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX
            && ((attributes >> 16) & unixTypeMask) == unixSymlink)
            refuse(QStringLiteral("is a symbolic link"));
        entries_.push_back(std::move(entry));
    }
}

void ZipArchive::Discard::operator()(zip* archive) const
{
    zip_discard(archive);
}

ZipArchive::~ZipArchive() = default;

// Writes one entry to target; written_ counts the bytes of every entry this archive has unpacked
// so far, so the total limit spans calls.
void ZipArchive::unpack(const ZipEntry& entry, const QString& target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    // NewOnly refuses an existing file, which is taken to mean that two entries map to the same
    // path, as "a\b" and "a/b" do once '\' becomes '/'.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail(out.exists() ? QStringLiteral("%1 holds \"%2\" twice; the zip is refused").arg(path_, entry.name)
                          : QStringLiteral("cannot unpack %1 from %2: %3").arg(entry.name, path_, out.errorString()));
    zip_file_t* in = zip_fopen_index(archive_.get(), entry.index, 0);
    if (!in)
        fail(QStringLiteral("%1: cannot read entry \"%2\": %3")
                 .arg(path_, entry.name, QString::fromUtf8(zip_strerror(archive_.get()))));
    // Closes the entry on every way out, including the throws from fail.
    struct Closer {
        zip_file_t* file;
        ~Closer() { zip_fclose(file); }
    } closer{in};

    std::array<char, 65536> buffer;
    qint64 entryBytes = 0;
    for (;;) {
        // Checked once per 64 KiB chunk, so a long entry can be interrupted partway through.
        checkInterrupt();
        const zip_int64_t got = zip_fread(in, buffer.data(), buffer.size());
        if (got < 0)
            fail(QStringLiteral("%1: entry \"%2\" is damaged: %3")
                     .arg(path_, entry.name, QString::fromUtf8(zip_file_strerror(in))));
        if (got == 0)
            break;
        entryBytes += got;
        written_ += got;
        // The limits are tested after the bytes are counted and before they are written, so a
        // chunk that breaks a limit never reaches the file.
        if (entryBytes > entry.declaredSize)
            fail(QStringLiteral("%1: entry \"%2\" unpacks to more than the %3 bytes it declares; the zip is refused")
                     .arg(path_, entry.name)
                     .arg(entry.declaredSize));
        if (written_ > limits_.totalBytes)
            fail(QStringLiteral("%1 unpacks to more than %2, more than any scripture needs; the zip is refused")
                     .arg(path_, QLocale::c().formattedDataSize(limits_.totalBytes)));
        // The ratio applies only past ratioFloor, so small files that compress well still pass.
        // For example, with ratio 100 and 1000 packed bytes, the check fails once more than 100000
        // bytes, and more than the floor, have come out.
        if (entryBytes > limits_.ratioFloor && entryBytes > limits_.ratio * std::max<qint64>(entry.compressedSize, 1))
            fail(QStringLiteral("%1: entry \"%2\" unpacks to over %3 times its packed size (a zip bomb?); the zip is "
                                "refused")
                     .arg(path_, entry.name)
                     .arg(limits_.ratio));
        if (out.write(buffer.data(), got) != got)
            fail(QStringLiteral("cannot unpack %1 from %2: %3").arg(entry.name, path_, out.errorString()));
    }
    // flush hands Qt's buffered bytes to the system here, so a failed write is reported rather
    // than lost when out closes.
    if (!out.flush())
        fail(QStringLiteral("cannot unpack %1 from %2: %3").arg(entry.name, path_, out.errorString()));
}

} // namespace import
