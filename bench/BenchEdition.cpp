// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "BenchEdition.h"

#include "store/EditionSchema.h"

#include <QString>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// Verse text of about the length of real verses, from a fixed seed: the same edition every run.
class VerseMaker {
public:
    explicit VerseMaker(EditionText text) : text_(text) {}

    std::string next()
    {
        switch (text_) {
        case EditionText::Hindi:
            // Verse length is counted in code points: 60 to 159 Hindi letters and spaces, before
            // the closing text.
            return words(hindiWords, 60 + static_cast<int>(draw() % 100), " ", " \xe0\xa5\xa4");
        case EditionText::Chinese:
            return chinese();
        default:
            break;
        }
        // Ascii and CurlyQuotes both land here. The constructor below maps Sample to CurlyQuotes,
        // so Sample lands here too. The length is 80 to 219 code points before the final period.
        std::string verse = words(latinWords, 80 + static_cast<int>(draw() % 140), " ", ".");
        // 44 in 100 verses quote someone or have an apostrophe, as the sample's English has.
        if (text_ == EditionText::CurlyQuotes && draw() % 100 < 44) {
            // The opening mark goes after the first space found at or past a third of the verse.
            // The closing text goes just before the final period, so the verse still ends with it.
            const std::size_t open = verse.find(' ', verse.size() / 3);
            verse.insert(open + 1, "\xe2\x80\x9c");
            verse.insert(verse.size() - 1, "\xe2\x80\x99s\xe2\x80\x9d");
        }
        return verse;
    }

private:
    static constexpr const char* latinWords[] = {"dan",    "Allah", "berfirman", "jadilah", "terang", "lalu", "itu", "bumi",
                                                 "langit", "air",   "semua",     "yang",    "ada",    "di",   "atas"};
    static constexpr const char* hindiWords[] = {
        "\xe0\xa4\x94\xe0\xa4\xb0",                                                                         // और
        "\xe0\xa4\xaa\xe0\xa4\xb0\xe0\xa4\xae\xe0\xa5\x87\xe0\xa4\xb6\xe0\xa5\x8d\xe0\xa4\xb5\xe0\xa4\xb0", // परमेश्वर
        "\xe0\xa4\xa8\xe0\xa5\x87",                                                                         // ने
        "\xe0\xa4\x95\xe0\xa4\xb9\xe0\xa4\xbe",                                                             // कहा
        "\xe0\xa4\x89\xe0\xa4\x9c\xe0\xa4\xbf\xe0\xa4\xaf\xe0\xa4\xbe\xe0\xa4\xb2\xe0\xa4\xbe", // उजियाला
        "\xe0\xa4\xb9\xe0\xa5\x8b",                                                             // हो
        "\xe0\xa4\xa4\xe0\xa5\x8b",                                                             // तो
        "\xe0\xa4\xaa\xe0\xa5\x83\xe0\xa4\xa5\xe0\xa5\x8d\xe0\xa4\xb5\xe0\xa5\x80",             // पृथ्वी
        "\xe0\xa4\x86\xe0\xa4\x95\xe0\xa4\xbe\xe0\xa4\xb6",                                     // आकाश
        "\xe0\xa4\x9c\xe0\xa4\xb2",                                                             // जल
        "\xe0\xa4\xb8\xe0\xa4\xac",                                                             // सब
        "\xe0\xa4\x9c\xe0\xa5\x8b",                                                             // जो
        "\xe0\xa4\xb9\xe0\xa5\x88",                                                             // है
        "\xe0\xa4\xae\xe0\xa5\x87\xe0\xa4\x82",                                                 // में
        "\xe0\xa4\x8a\xe0\xa4\xaa\xe0\xa4\xb0",                                                 // ऊपर
    };

    // A linear congruential step from a fixed starting seed, returning the state shifted right by
    // 16. Each VerseMaker with the same text yields the same sequence of verses.
    unsigned draw()
    {
        seed_ = seed_ * 1103515245u + 12345u;
        return seed_ >> 16;
    }

    // Code points, not bytes, make the length.
    template <std::size_t N>
    std::string words(const char* const (&list)[N], int length, const char* space, const char* end)
    {
        // The loop stops only after the count reaches `length`, so a verse can exceed it by most
        // of one word. Each separator counts as one code point.
        std::string verse;
        int letters = 0;
        while (letters < length) {
            if (!verse.empty()) {
                verse += space;
                ++letters;
            }
            // A byte counts as a new code point unless its top two bits are 10, which marks a
            // UTF-8 continuation byte. For example, an ASCII word such as "dan" adds 3.
            const char* word = list[draw() % N];
            verse += word;
            for (const char* c = word; *c; ++c)
                letters += (static_cast<unsigned char>(*c) & 0xC0) != 0x80;
        }
        return verse + end;
    }

    std::string chinese()
    {
        // The char32_t literal ends with a terminating zero, which is why the index range below
        // drops its last element.
        static const char32_t letters[] = U"起初神创造天地是空虚混沌渊面黑暗的灵运行在水上说要有光就了看着好分开";
        // Each verse has 20 to 79 characters. Every thirteenth position (i % 13 == 12) is the
        // comma instead of a drawn letter.
        const int length = 20 + static_cast<int>(draw() % 60);
        std::string verse;
        for (int i = 0; i < length; ++i) {
            const char32_t c = i % 13 == 12 ? U'，' : letters[draw() % (std::size(letters) - 1)];
            // This hand-written encoding produces three UTF-8 bytes and holds only for code points
            // from U+0800 to U+FFFF. Every character in the literal and the comma lies in that
            // range.
            verse += static_cast<char>(0xE0 | (c >> 12));
            verse += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            verse += static_cast<char>(0x80 | (c & 0x3F));
        }
        return verse + "\xe3\x80\x82";
    }

    EditionText text_;
    unsigned seed_ = 12345;
};

} // namespace

// Returns an empty string for a value outside the enumerators.
const char* editionTextName(EditionText text)
{
    switch (text) {
    case EditionText::Ascii:
        return "ascii";
    case EditionText::CurlyQuotes:
        return "curly_quotes";
    case EditionText::Hindi:
        return "hindi";
    case EditionText::Chinese:
        return "chinese";
    case EditionText::Sample:
        return "sample";
    }
    return "";
}

BenchEdition::BenchEdition(const std::string& table, EditionText text)
{
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the pattern's
    // buffer must stay writable and end in those six characters.
    std::string pattern = (std::filesystem::temp_directory_path() / "pustakora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
    path_ = dir_ + "/edition.db";

    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    const std::string create = store::createEditionTableSql(table);
    sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);

    // The copy happens only for Sample with a non-empty variable. Otherwise the edition is
    // generated, with Sample falling back to CurlyQuotes text.
    const char* sample = std::getenv("PUSTAKORA_SAMPLE_DATABASE");
    if (text == EditionText::Sample && sample && *sample) {
        // A copy, so that the benchmark's exclusive lock never touches the build's file.
        sqlite3_stmt* attach = nullptr;
        // The path is bound as a parameter rather than spliced into the SQL, so quotes or spaces
        // in it do no harm.
        sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS sample", -1, &attach, nullptr);
        sqlite3_bind_text(attach, 1, sample, -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(attach);
        sqlite3_finalize(attach);
        // The sample's columns are copied by position, so the target table must list them in this
        // order.
        const std::string copy = "INSERT INTO " + table + " SELECT Book, Chapter, Versecount, verse FROM sample.bible";
        if (rc != SQLITE_DONE || sqlite3_exec(db, copy.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("cannot copy the sample edition: ") + sqlite3_errmsg(db));
        // Replaces the default of `verses` with the number of rows the INSERT actually wrote.
        rows_ = static_cast<int>(sqlite3_changes(db));
        sqlite3_exec(db, "DETACH DATABASE sample", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return;
    }

    // One transaction around all the inserts, so the rows are committed together instead of once
    // per step.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    const std::string sql = store::insertEditionRowSql(table);
    sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
    VerseMaker maker(text == EditionText::Sample ? EditionText::CurlyQuotes : text);
    for (int i = 0; i < verses; ++i) {
        // Spreads the verses evenly over books 1 to 66. For example, i = 0 gives 1, and i = 31101
        // gives 31101 * 66 / 31102 + 1 = 66.
        const int book = i * 66 / verses + 1;
        const std::string verse = maker.next();
        const std::string bookName = "Kitab " + std::to_string(book);
        sqlite3_bind_text(insert, 1, bookName.c_str(), -1, SQLITE_TRANSIENT);
        // The chapter runs 1 to 50 and the verse 1 to 30, both taken from the row index. For
        // example, i = 45 gives chapter 2, verse 16.
        sqlite3_bind_int(insert, 2, (i / 30) % 50 + 1);
        sqlite3_bind_int(insert, 3, i % 30 + 1);
        sqlite3_bind_text(insert, 4, verse.c_str(), static_cast<int>(verse.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // Reset lets the same statement be stepped again. All four parameters are rebound on the
        // next pass.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

BenchEdition& benchEdition(EditionText text)
{
    // Editions live until the program exits, when each destructor removes its folder. Asking twice
    // for the same text returns the same object.
    static std::map<EditionText, std::unique_ptr<BenchEdition>> editions;
    auto& edition = editions[text];
    if (!edition)
        edition = std::make_unique<BenchEdition>("bible", text);
    return *edition;
}

BenchEdition::~BenchEdition()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

std::string searchAllSql(const std::string& table)
{
    // LIKE '%%' matches every row whose text column is not NULL.
    return "SELECT * FROM " + table + " WHERE " + store::editionColumn::text.toString().toStdString() + " LIKE '%%'";
}

int rawScan(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    // Each column's text is fetched before its byte count, so the count refers to the UTF-8 form.
    // NULL columns add nothing.
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    int rows = 0;
    std::size_t bytes = 0;
    // Any result other than a row, including an error, ends the scan.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < 4; ++c) {
            if (sqlite3_column_text(stmt, c))
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    // Returns -1 when no bytes were read at all, so an empty or failed scan never matches a real
    // row count.
    return bytes > 0 ? rows : -1;
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // For example, 2 s and 500,000,000 ns give 2500 ms.
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double wallMs()
{
    // The steady clock's epoch is arbitrary, so only differences between two calls mean anything.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

namespace {

double statusMb(const char* field)
{
    // Lines read like "VmRSS:   20480 kB". stod skips the leading spaces and stops at " kB", so
    // that line gives 20480 / 1024 = 20 MB. An absent field or an unreadable file gives 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0; // given in kB
    return 0;
}

} // namespace

double residentMb()
{
    return statusMb("VmRSS");
}

double peakResidentMb()
{
    return statusMb("VmHWM");
}
