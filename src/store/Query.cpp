// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "store/Query.h"

#include "store/EditionSchema.h"

#include "store/Connection.h"
#include "store/StoreError.h"

#include <QStringBuilder>

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace store {

namespace {

bool sameIdentifier(const std::string& a, const std::string& b)
{
    // SQLite folds identifiers for A-Z only.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Column names of a table, as the engine knows them; empty when there is no such table.
std::vector<std::string> tableColumns(sqlite3* db, const std::string& table)
{
    std::vector<std::string> names;
    const std::string sql = "PRAGMA table_info(" + quotedIdentifier(table) + ")";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return names;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        names.emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    return names;
}

// The object name the windows' query went by in the data-access layer they were designed on,
// which named each component by its kind and its number on the form. Its messages begin with it.
QString queryObjectName()
{
    return QStringLiteral("FDQuery") + QString::number(1);
}

// A field the result lacks reads as the data-access layer has always reported it.
std::string missingFieldMessage(QStringView field)
{
    return (queryObjectName() + QStringLiteral(": Field '") + field.toString() + QStringLiteral("' not found"))
        .toStdString();
}

bool hasRowid(sqlite3* db, const std::string& table)
{
    const std::string sql = "SELECT rowid FROM " + quotedIdentifier(table);
    sqlite3_stmt* stmt = nullptr;
    const bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK;
    sqlite3_finalize(stmt);
    return ok;
}

} // namespace

Query::Query(Connection& connection) : connection_(connection) {}

Query::~Query()
{
    close();
}

std::string Query::buildSql(std::vector<std::string>& bound) const
{
    sqlite3* db = connection_.handle();
    const std::string table = statement_.table.toStdString();
    bool columnsLoaded = false;
    std::vector<std::string> columns;
    int rowidState = -1; // unknown

    std::string sql;
    for (std::size_t l = 0; l < statement_.lines.size(); ++l) {
        if (l > 0)
            sql += '\n';
        for (const auto& piece : statement_.lines[l]) {
            if (piece.kind == StatementPiece::Kind::Sql) {
                sql += piece.text.toStdString();
                continue;
            }
            const std::string text = piece.text.toStdString();
            if (piece.kind == StatementPiece::Kind::ValueOrColumn) {
                if (!columnsLoaded) {
                    columns = tableColumns(db, table);
                    columnsLoaded = true;
                }
                const std::string* column = nullptr;
                for (const auto& c : columns)
                    if (sameIdentifier(c, text)) {
                        column = &c;
                        break;
                    }
                if (column) {
                    sql += quotedIdentifier(*column);
                    continue;
                }
                static const char* const rowidNames[] = {"rowid", "oid", "_rowid_"};
                const char* alias = nullptr;
                for (const char* r : rowidNames)
                    if (sameIdentifier(r, text))
                        alias = r;
                if (alias && !columns.empty()) {
                    if (rowidState < 0)
                        rowidState = hasRowid(db, table) ? 1 : 0;
                    if (rowidState == 1) {
                        sql += alias;
                        continue;
                    }
                }
            }
            bound.push_back(text);
            sql += '?';
            sql += std::to_string(bound.size());
        }
    }
    return sql;
}

void Query::failWithEngineMessage()
{
    const std::string text = sqlite3_errmsg(connection_.handle());
    close();
    throw StoreError(engineMessage(text));
}

void Query::prepare()
{
    close();
    connection_.open();
    sqlite3* db = connection_.handle();

    std::vector<std::string> bound;
    const std::string sql = buildSql(bound);
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        failWithEngineMessage();
    if (!stmt_) // nothing but white space: an empty result
        throw StoreError(engineMessage("not an error"));
    for (std::size_t i = 0; i < bound.size(); ++i)
        sqlite3_bind_text(stmt_, static_cast<int>(i + 1), bound[i].data(), static_cast<int>(bound[i].size()),
                          SQLITE_TRANSIENT);

    columns_ = sqlite3_column_count(stmt_);
    columnNames_.clear();
    for (int c = 0; c < columns_; ++c)
        columnNames_.push_back(QString::fromUtf8(sqlite3_column_name(stmt_, c)));
    fieldCache_.clear();
    done_ = false;
    delivered_ = 0;
}

void Query::open()
{
    prepare();
    fetchRowset();
    eof_ = rowsetRows_ == 0;
}

namespace {

// Appends UTF-8 text to a UTF-16 buffer. Scripture text is mostly ASCII: the ASCII run is found
// a word at a time and widened by Qt's vectorised Latin-1 conversion; the rest, if any, goes to
// the UTF-8 decoder.
void appendUtf8AsUtf16(QString& to, const char* bytes, std::size_t length)
{
    std::size_t ascii = 0;
    for (std::uint64_t word; ascii + 8 <= length; ascii += 8) {
        std::memcpy(&word, bytes + ascii, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (ascii < length && static_cast<unsigned char>(bytes[ascii]) < 0x80)
        ++ascii;
    to.append(QLatin1StringView(bytes, static_cast<qsizetype>(ascii)));
    if (ascii < length)
        to.append(QString::fromUtf8(bytes + ascii, static_cast<qsizetype>(length - ascii)));
}

} // namespace

void Query::fetchRowset()
{
    arena_.resize(0); // keeps its capacity for the next rowset
    cells_.clear();
    rowsetRows_ = 0;
    current_ = 0;
    while (rowsetRows_ < rowsetSize && !done_) {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE) {
            done_ = true;
            // Ends the read, so a normal-locking connection lets go of its shared lock now.
            sqlite3_reset(stmt_);
            break;
        }
        if (rc != SQLITE_ROW)
            failWithEngineMessage();
        for (int c = 0; c < columns_; ++c) {
            const auto offset = static_cast<std::uint32_t>(arena_.size());
            switch (sqlite3_column_type(stmt_, c)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER: {
                // Chapter and verse numbers: formatting them here spares the engine's own
                // conversion to text, which is what it would do for sqlite3_column_text.
                char digits[24];
                const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(stmt_, c)).ptr;
                arena_.append(QLatin1StringView(digits, end - digits));
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(stmt_, c);
                if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
                    arena_.append(QString::number(static_cast<long long>(v)));
                else
                    arena_.append(QString::number(v, 'G', 15));
                break;
            }
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
                if (text)
                    appendUtf8AsUtf16(arena_, text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c)));
                break;
            }
            }
            cells_.push_back({offset, static_cast<std::uint32_t>(arena_.size()) - offset});
        }
        ++rowsetRows_;
    }
    delivered_ += rowsetRows_;
}

namespace {

// A value of the current row as the engine holds it, valid until the next step: UTF-8 text,
// or text formatted here.
struct RowValue {
    const char* bytes = nullptr;
    std::size_t length = 0;
    QString formatted; // a floating-point value, rare in a listing
    char digits[24];
};

// At most the units the value takes in UTF-16: never more than its UTF-8 bytes. The column's
// value is fetched once and read through the value functions, which give what the column
// functions give: each of those fetches it again through the engine's entry and exit checks,
// and ten such calls a row cost about a tenth of a whole-edition search.
qsizetype readValue(sqlite3_stmt* stmt, int column, RowValue& value)
{
    value.bytes = nullptr;
    value.length = 0;
    value.formatted.clear();
    sqlite3_value* const cell = sqlite3_column_value(stmt, column);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER: {
        const auto end = std::to_chars(value.digits, value.digits + sizeof value.digits, sqlite3_value_int64(cell)).ptr;
        value.bytes = value.digits;
        value.length = static_cast<std::size_t>(end - value.digits);
        return static_cast<qsizetype>(value.length);
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_value_double(cell);
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
            value.formatted = QString::number(static_cast<long long>(v));
        else
            value.formatted = QString::number(v, 'G', 15);
        return value.formatted.size();
    }
    default:
        value.bytes = reinterpret_cast<const char*>(sqlite3_value_text(cell));
        value.length = value.bytes ? static_cast<std::size_t>(sqlite3_value_bytes(cell)) : 0;
        return static_cast<qsizetype>(value.length);
    }
}

// The UTF-8 decoder that QString::fromUtf8 runs, writing into a buffer of ours: Qt lends it to
// its string builders through this base.
struct Utf8Decoder : QAbstractConcatenable {
    static char16_t* decode(char16_t* to, QByteArrayView bytes)
    {
        QChar* out = reinterpret_cast<QChar*>(to);
        convertFromUtf8(bytes, out);
        return reinterpret_cast<char16_t*>(out);
    }
};

// Sixteen bytes and sixteen UTF-16 units side by side, in the vector registers of any processor
// the compilers we build with (GCC, Clang) target.
using SixteenBytes = std::uint8_t __attribute__((vector_size(16)));
using SixteenUnits = std::uint16_t __attribute__((vector_size(32)));

inline void widenSixteen(char16_t* to, const unsigned char* from)
{
    SixteenBytes chunk;
    std::memcpy(&chunk, from, sizeof chunk);
    const SixteenUnits units = __builtin_convertvector(chunk, SixteenUnits);
    std::memcpy(to, &units, sizeof units);
}

// Where the first byte that is not ASCII stands among sixteen, or 16 when all are ASCII.
inline int asciiBytesOfSixteen(const unsigned char* from)
{
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, from, sizeof low);
    std::memcpy(&high, from + 8, sizeof high);
    low &= highBits;
    high &= highBits;
    if ((low | high) == 0)
        return 16;
    return low != 0 ? std::countr_zero(low) / 8 : 8 + std::countr_zero(high) / 8;
}

// Widens the ASCII run at from, 16 bytes at a time. All sixteen are written, and only those
// before the first byte that is not ASCII count: the rest are written over next. The text
// written has room for a unit per byte read (it never has more units than bytes), so writing
// sixteen where sixteen bytes are left stays within it.
inline void widenAscii(char16_t*& to, const unsigned char*& from, const unsigned char* end)
{
    const unsigned char* const runStart = from;
    while (end - from >= 16) {
        widenSixteen(to, from);
        const int ascii = asciiBytesOfSixteen(from);
        to += ascii;
        from += ascii;
        if (ascii < 16)
            return;
    }
    if (from == end)
        return;
    if (end - runStart >= 16) {
        // Fewer than sixteen left of a run that had sixteen: the last sixteen bytes are widened
        // together. Those before from are of this run, ASCII and written already, one unit each,
        // so they are written again as they were.
        const unsigned char* const lastSixteen = end - 16;
        const auto before = static_cast<int>(from - lastSixteen);
        widenSixteen(to - before, lastSixteen);
        const int ascii = asciiBytesOfSixteen(lastSixteen) - before;
        to += ascii;
        from += ascii;
        return;
    }
    while (from != end && *from < 0x80)
        *to++ = *from++;
}

// What QString::fromUtf8 makes of the bytes (which start with a byte that is not ASCII), written
// at to; returns the end. Well-formed sequences of up to three bytes, which is nearly all the
// text of every edition (Devanagari, Chinese, Hebrew and the rest, and the curly quotes of the
// Latin ones), are decoded here; from the first other sequence on (four bytes, or bytes that are
// not UTF-8) Qt's decoder takes the rest. It reads each sequence on its own, so the two together
// give what it gives for the whole. A byte order mark that starts the bytes goes to Qt too,
// which drops it there only.
char16_t* decodeUtf8(char16_t* to, const unsigned char* from, const unsigned char* const end)
{
    const auto byQt = [&] {
        return Utf8Decoder::decode(to,
                                   QByteArrayView(reinterpret_cast<const char*>(from), static_cast<qsizetype>(end - from)));
    };
    if (end - from >= 3 && from[0] == 0xEF && from[1] == 0xBB && from[2] == 0xBF)
        return byQt();
    const auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (from != end) {
        const unsigned lead = *from;
        if (lead < 0x80) {
            widenAscii(to, from, end);
        } else if (lead >= 0xC2 && lead <= 0xDF && end - from >= 2 && continuation(from[1])) {
            *to++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (from[1] & 0x3F));
            from += 2;
        } else if ((lead & 0xF0) == 0xE0 && end - from >= 3 && continuation(from[1]) && continuation(from[2])) {
            const unsigned unit = ((lead & 0x0F) << 12) | ((from[1] & 0x3Fu) << 6) | (from[2] & 0x3Fu);
            if (unit < 0x800 || (unit >= 0xD800 && unit <= 0xDFFF))
                return byQt(); // overlong, or a surrogate: not UTF-8
            *to++ = static_cast<char16_t>(unit);
            from += 3;
        } else {
            return byQt();
        }
    }
    return to;
}

// Writes UTF-8 text as UTF-16 at to and returns the end: the ASCII run it starts with, then
// what QString::fromUtf8 makes of the rest, as the row-by-row path does. The ASCII run, most
// of scripture text, is widened here 16 bytes at a time.
char16_t* writeUtf8(char16_t* to, const char* bytes, std::size_t length)
{
    const auto* from = reinterpret_cast<const unsigned char*>(bytes);
    const auto* const end = from + length;
    widenAscii(to, from, end);
    return from == end ? to : decodeUtf8(to, from, end);
}

char16_t* writeValue(char16_t* to, const RowValue& value)
{
    if (value.bytes == value.digits) {
        for (std::size_t k = 0; k < value.length; ++k)
            to[k] = static_cast<char16_t>(value.digits[k]);
        return to + value.length;
    }
    if (!value.formatted.isEmpty()) {
        std::memcpy(to, value.formatted.utf16(), static_cast<std::size_t>(value.formatted.size()) * sizeof(char16_t));
        return to + value.formatted.size();
    }
    return value.bytes ? writeUtf8(to, value.bytes, value.length) : to;
}

} // namespace

void Query::appendLines(std::span<const LineField> fields, QString& out, const std::function<void(int)>& firstRowsetIn,
                        const std::function<qsizetype(QStringView)>& rowsetWritten)
{
    prepare();
    std::vector<int> columns;
    std::vector<RowValue> values(fields.size());
    const LineField* missing = nullptr;
    qsizetype separators = 0;
    // A text after a field of at most two units (every listing's are) is written as two units
    // at once; when it is one unit long, what follows writes over the second.
    struct ShortAfter {
        char16_t units[2] = {};
        qsizetype length = -1; // -1: longer, copied unit by unit
    };
    std::vector<ShortAfter> shortAfter(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const LineField& field = fields[f];
        const int column = findColumn(field.column);
        if (column < 0 && !missing)
            missing = &field;
        columns.push_back(column);
        separators += field.after.size();
        if (field.after.size() <= 2) {
            std::memcpy(shortAfter[f].units, field.after.utf16(), static_cast<std::size_t>(field.after.size()) * 2);
            shortAfter[f].length = field.after.size();
        }
    }

    // out is written past its end and cut back to what was written: it grows by doubling, and
    // the part never written is never touched. It starts with the room the last run took plus
    // a quarter: the same search again fills it without moving it, page by page. (With units
    // taken as they come, the room is the most it held at once.)
    qsizetype used = out.size();
    if (lastLinesUnits_ > 0)
        out.resize(used + lastLinesUnits_ + lastLinesUnits_ / 4);
    char16_t* base = reinterpret_cast<char16_t*>(out.data());
    const qsizetype start = used;
    qsizetype most = used;
    const auto makeRoom = [&](qsizetype units) {
        if (used + units <= out.size())
            return;
        out.resize(std::max({used + units, 2 * out.size(), qsizetype(4096)}));
        base = reinterpret_cast<char16_t*>(out.data());
    };

    bool first = true;
    while (true) {
        const qsizetype rowsetStart = used;
        int rows = 0;
        while (rows < rowsetSize && !done_) {
            const int rc = sqlite3_step(stmt_);
            if (rc == SQLITE_DONE) {
                done_ = true;
                // Ends the read, so a normal-locking connection lets go of its shared lock now.
                sqlite3_reset(stmt_);
                break;
            }
            if (rc != SQLITE_ROW) {
                out.truncate(rowsetStart);
                failWithEngineMessage();
            }
            ++rows;
            if (missing)
                continue; // the rowset is still read whole, for its count and its errors
            // One more than the row takes: a one-unit text after the last field writes two.
            qsizetype need = separators + 1;
            for (std::size_t f = 0; f < fields.size(); ++f)
                need += readValue(stmt_, columns[f], values[f]);
            makeRoom(need);
            char16_t* to = base + used;
            for (std::size_t f = 0; f < fields.size(); ++f) {
                to = writeValue(to, values[f]);
                if (const ShortAfter& after = shortAfter[f]; after.length >= 0) {
                    std::memcpy(to, after.units, sizeof after.units);
                    to += after.length;
                } else {
                    for (const QChar c : fields[f].after)
                        *to++ = c.unicode();
                }
            }
            used = to - base;
        }
        delivered_ += rows;
        if (first) {
            first = false;
            firstRowsetIn(delivered_);
            if (missing && rows > 0) {
                out.truncate(rowsetStart);
                close();
                failMissingField(missing->column);
            }
        }
        if (rowsetWritten && used > rowsetStart) {
            qsizetype taken = 0;
            try {
                taken = rowsetWritten(QStringView(base, used));
            } catch (...) {
                out.truncate(used);
                close();
                throw;
            }
            most = std::max(most, used);
            if (taken > 0) {
                std::memmove(base, base + taken, static_cast<std::size_t>(used - taken) * sizeof(char16_t));
                used -= taken;
            }
        }
        if (done_)
            break;
    }
    out.truncate(used);
    lastLinesUnits_ = std::max(most, used) - start;
    eof_ = true;
}

void Query::next()
{
    if (eof_)
        return;
    if (++current_ < rowsetRows_)
        return;
    if (done_) {
        eof_ = true;
        --current_;
        return;
    }
    fetchRowset();
    if (rowsetRows_ == 0)
        eof_ = true;
}

int Query::columnIndex(QStringView name)
{
    // Called four times a row: compare lengths first, then the units, without a library call.
    for (const auto& slot : fieldCache_)
        if (slot.name.size() == name.size()
            && std::memcmp(slot.name.utf16(), name.utf16(), static_cast<std::size_t>(name.size()) * sizeof(char16_t)) == 0)
            return slot.column;
    const int column = findColumn(name);
    if (column >= 0)
        fieldCache_.push_back({name.toString(), column});
    return column;
}

int Query::findColumn(QStringView name) const
{
    for (int c = 0; c < columns_; ++c)
        if (QStringView(columnNames_[c]).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void Query::failMissingField(QStringView name) const
{
    throw StoreError(missingFieldMessage(name));
}

const Query::Cell* Query::currentCell(QStringView name)
{
    const int column = columnIndex(name);
    if (column < 0)
        failMissingField(name);
    if (eof_ || rowsetRows_ == 0)
        return nullptr;
    return &cells_[static_cast<std::size_t>(current_) * columns_ + column];
}

void Query::appendFieldTo(QStringView name, QString& out)
{
    if (const Cell* cell = currentCell(name))
        out.append(arena_.constData() + cell->offset, cell->length);
}

void Query::close()
{
    if (stmt_) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    eof_ = true;
    rowsetRows_ = 0;
    current_ = 0;
}

} // namespace store
