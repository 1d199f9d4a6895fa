#include "import/SwordLibrary.h"

#include "import/Canon.h"
#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "import/VerseText.h"

#include <localemgr.h>
#include <markupfiltmgr.h>
#include <swfilter.h>
#include <swlocale.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>
#include <cstring>
#include <string>

namespace import {

namespace {

// SWORD's option names and the values that leave only the verse text.
constexpr const char* plainOptions[][2] = {
    {"Footnotes", "Off"},
    {"Headings", "Off"},
    {"Cross-references", "Off"},
    {"Strong's Numbers", "Off"},
    {"Morphological Tags", "Off"},
    {"Lemmas", "Off"},
    {"Glosses", "Off"},
    {"Morpheme Segmentation", "Off"},
    {"Transliterated Forms", "Off"},
    {"Enumerations", "Off"},
    {"Hebrew Vowel Points", "On"},
    {"Hebrew Cantillation", "On"},
    {"Greek Accents", "On"},
    {"Arabic Vowel Points", "On"},
    {"Textual Variants", "Primary Reading"},
};

bool tagNameIs(const char* tag, const char* name)
{
    const std::size_t n = std::strlen(name);
    return std::strncmp(tag, name, n) == 0 && (tag[n] == ' ' || tag[n] == '>' || tag[n] == '/');
}

// SWORD's plain rendering drops every character escape ("&amp;" included), so escapes are
// decoded before it runs: the three that would read as markup become stand-ins that
// restoreEscapes() turns back after rendering. Returns the last byte consumed.
// Private-use characters: SWORD's filters treat control characters as white space.
constexpr char32_t ampersandStandIn = 0xF8F0;
constexpr char32_t lessThanStandIn = 0xF8F1;
constexpr char32_t greaterThanStandIn = 0xF8F2;

void appendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

const char* escapedCharacter(const char* p, std::string& out)
{
    const char* semicolon = std::strchr(p, ';');
    if (!semicolon || semicolon - p > 10) {
        out += *p;
        return p;
    }
    const std::string name(p + 1, semicolon);
    char32_t c = 0;
    if (name == "amp")
        c = ampersandStandIn;
    else if (name == "lt")
        c = lessThanStandIn;
    else if (name == "gt")
        c = greaterThanStandIn;
    else if (name == "quot")
        c = '"';
    else if (name == "apos")
        c = '\'';
    else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        char* end = nullptr;
        const unsigned long value = std::strtoul(name.c_str() + (hex ? 2 : 1), &end, hex ? 16 : 10);
        if (end && *end == '\0' && value > 0 && value <= 0x10FFFF)
            c = value == '&' ? ampersandStandIn : value == '<' ? lessThanStandIn : value == '>' ? greaterThanStandIn : static_cast<char32_t>(value);
    }
    if (!c) {
        out += *p;   // not an escape this filter knows: left to SWORD
        return p;
    }
    appendUtf8(c, out);
    return semicolon;
}

QString restoreEscapes(QString text)
{
    text.replace(QChar(static_cast<char16_t>(ampersandStandIn)), QLatin1Char('&'));
    text.replace(QChar(static_cast<char16_t>(lessThanStandIn)), QLatin1Char('<'));
    text.replace(QChar(static_cast<char16_t>(greaterThanStandIn)), QLatin1Char('>'));
    return text;
}

// Marks, in the module's own markup, the places where a removed note, a quotation or added words
// stood, so that the plain text keeps words apart there (SWORD's plain filters glue them). Also
// cuts what follows the end of the book: some modules append a glossary to their last verse.
std::string markSoftBreaks(const char* raw)
{
    std::string out;
    out.reserve(std::strlen(raw) + 16);
    for (const char* p = raw; *p; ++p) {
        if (*p == '&') {
            p = escapedCharacter(p, out);
            continue;
        }
        if (*p != '<') {
            out += *p;
            continue;
        }
        const char* end = std::strchr(p, '>');
        if (!end) {
            out += p;
            break;
        }
        const std::string tag(p, end + 1);
        const char* name = p + 1;
        const bool closing = *name == '/';
        if (closing)
            ++name;
        if (tagNameIs(name, "div")
            && (tag.find("type=\"glossary\"") != std::string::npos
                || (tag.find("type=\"book\"") != std::string::npos && tag.find("eID=") != std::string::npos)))
            break;
        if (!closing && tagNameIs(name, "div") && tag.find("x-preverse") != std::string::npos
            && tag.find("sID=") != std::string::npos) {
            // What a module files before a verse (its headings) is not verse text. SWORD
            // drops it only while collecting entry attributes, which costs more than the rest
            // of the rendering together; this does the same without them.
            const char* close = nullptr;
            for (const char* t = std::strstr(end, "<div"); t && !close; t = std::strstr(t + 1, "<div")) {
                const char* tEnd = std::strchr(t, '>');
                if (!tEnd)
                    break;
                const std::string candidate(t, tEnd + 1);
                if (candidate.find("x-preverse") != std::string::npos && candidate.find("eID=") != std::string::npos)
                    close = tEnd;
            }
            if (close) {
                p = close;
                continue;
            }
        }
        if (tagNameIs(name, "w")) {
            // A word's Strong's numbers and morphology are never text. SWORD's switch for them
            // misses words that carry two numbers ("strong:H5315 H2416"), so they go here.
            out += closing ? "</w>" : (tag.size() >= 2 && tag[tag.size() - 2] == '/' ? "<w/>" : "<w>");
            p = end;
            continue;
        }
        const bool soft = tagNameIs(name, "q") || tagNameIs(name, "transChange");
        if (soft)
            out += '\x01';
        out += tag;
        if (closing && tagNameIs(name, "note"))
            out += '\x01';
        p = end;
    }
    return out;
}

// Runs as the module's first filter, on the entry as read, before SWORD's own rendering.
class SoftBreakFilter : public sword::SWFilter {
public:
    char processText(sword::SWBuf& text, const sword::SWKey*, const sword::SWModule*) override
    {
        if (text.length() == 0)
            return 0;
        const std::string marked = markSoftBreaks(text.c_str());
        text = marked.c_str();
        return 0;
    }
};

QString toQString(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

std::unique_ptr<sword::SWMgr> plainManager()
{
    auto manager = std::make_unique<sword::SWMgr>(new sword::MarkupFilterMgr(sword::FMT_PLAIN));
    for (const auto& option : plainOptions)
        manager->setGlobalOption(option[0], option[1]);
    return manager;
}

} // namespace

SwordLibrary::SwordLibrary() : softBreaks_(std::make_unique<SoftBreakFilter>()), manager_(plainManager()) {}

SwordLibrary::~SwordLibrary() = default;

std::vector<ModuleInfo> SwordLibrary::bibleModules()
{
    std::vector<ModuleInfo> modules;
    for (const auto& [name, module] : manager_->getModules()) {
        if (std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0)
            continue;
        modules.push_back({toQString(name.c_str()), toQString(module->getLanguage()), toQString(module->getDescription())});
    }
    return modules;
}

bool SwordLibrary::hasModule(const QString& name)
{
    const sword::SWModule* module = manager_->getModule(name.toUtf8().constData());
    return module && std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) == 0;
}

namespace {

sword::SWModule* bibleModule(sword::SWMgr& manager, const QString& name)
{
    sword::SWModule* module = manager.getModule(name.toUtf8().constData());
    if (!module)
        throw ImportError(QStringLiteral("no SWORD module named %1 (pustakora-import --list shows the installed ones)")
                              .arg(name).toStdString());
    if (std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0)
        throw ImportError(QStringLiteral("SWORD module %1 is not a Bible text (it is of type \"%2\")")
                              .arg(name, toQString(module->getType())).toStdString());
    return module;
}

// One module instance reading a run of books; each thread has its own.
class BookReader {
public:
    BookReader(sword::SWModule& module, const QString& name) : module_(module), name_(name), keyOwner_(module.createKey())
    {
        key_ = dynamic_cast<sword::VerseKey*>(keyOwner_.get());
        if (!key_)
            throw ImportError(QStringLiteral("SWORD module %1 is not arranged by verse").arg(name).toStdString());
        key_->setIntros(false);
        key_->setAutoNormalize(false);
        // The module reads from this key itself: moving it moves the module, with no copy of
        // the key made and destroyed for every verse.
        key_->setPersist(true);
        module_.setKey(key_);
        system_ = sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(key_->getVersificationSystem());
        if (!system_)
            throw ImportError(QStringLiteral("SWORD module %1 uses an unknown versification").arg(name).toStdString());
        // Headings before a verse are cut by the raw filter; collecting them as attributes is not needed.
        module_.setProcessEntryAttributes(false);
    }

    ~BookReader()
    {
        // Give the module a key of its own again before this one goes.
        const std::unique_ptr<sword::SWKey> own(module_.createKey());
        module_.setKey(*own);
    }
    BookReader(const BookReader&) = delete;
    BookReader& operator=(const BookReader&) = delete;

    const sword::VersificationMgr::System& system() const { return *system_; }

    // Reads one entry, so that the module opens its files for that book now, on this thread.
    void touch(int book)
    {
        position(book, 1, 1);
        module_.getRawEntry();
    }

    void read(int fromBook, int toBook, std::vector<SourceBook>& out, const std::function<void(const QString&)>& onBook,
              const std::atomic<bool>& cancelled)
    {
        for (int b = fromBook; b < toBook; ++b) {
            const sword::VersificationMgr::Book* book = system_->getBook(b);
            const QString osisId = toQString(book->getOSISName());
            const QString englishName = toQString(book->getLongName());
            if (onBook)
                onBook(englishName);
            SourceBook target{osisId, canonIndexOfOsisId(osisId), englishName, {}};
            BookBuilder builder(target);
            for (int chapter = 1; chapter <= book->getChapterMax(); ++chapter) {
                for (int verse = 1; verse <= book->getVerseMax(chapter); ++verse) {
                    if (cancelled)
                        return;
                    checkInterrupt();
                    position(b, chapter, verse);
                    // The entry as stored: a verse the module does not have is empty.
                    const char* raw = module_.getRawEntry();
                    if (!raw || !*raw)
                        continue;
                    const sword::SWBuf rendered = module_.renderText();
                    builder.add(chapter, verse, VerseText::finished(restoreEscapes(toQString(rendered.c_str()))), [&] {
                        return QStringLiteral("%1 %2 %3:%4").arg(name_, osisId).arg(chapter).arg(verse);
                    });
                }
            }
            if (!target.verses.empty())
                out.push_back(std::move(target));
        }
    }

private:
    void position(int book, int chapter, int verse)
    {
        const int oldTestamentBooks = system_->getBMAX()[0];
        key_->setTestament(book < oldTestamentBooks ? 1 : 2);
        key_->setBook(static_cast<char>(book < oldTestamentBooks ? book + 1 : book - oldTestamentBooks + 1));
        key_->setChapter(chapter);
        key_->setVerse(verse);
    }

    sword::SWModule& module_;
    QString name_;
    std::unique_ptr<sword::SWKey> keyOwner_;
    sword::VerseKey* key_ = nullptr;
    const sword::VersificationMgr::System* system_ = nullptr;
};

} // namespace

ScriptureText SwordLibrary::read(const QString& name, const std::function<void(const QString&)>& onBook)
{
    sword::SWModule* module = bibleModule(*manager_, name);
    if (filtered_.insert(module).second)
        module->addRawFilter(softBreaks_.get());
    BookReader first(*module, name);
    const sword::VersificationMgr::System& system = first.system();

    // Rendering is nearly all of the work, and SWORD's filters run on one module instance at a
    // time: a second instance, of a manager of its own, renders the second half of the verses
    // on a second core. Everything shared (the versification and locale managers, the files
    // both instances open) is set up here, before the second thread starts.
    const int books = system.getBookCount();
    int split = books;
    std::unique_ptr<sword::SWMgr> secondManager;
    std::unique_ptr<BookReader> second;
    if (std::thread::hardware_concurrency() > 1 && books > 1) {
        std::vector<long> verses(static_cast<size_t>(books));
        long total = 0;
        for (int b = 0; b < books; ++b) {
            const sword::VersificationMgr::Book* book = system.getBook(b);
            for (int c = 1; c <= book->getChapterMax(); ++c)
                verses[static_cast<size_t>(b)] += book->getVerseMax(c);
            total += verses[static_cast<size_t>(b)];
        }
        long sum = 0;
        split = 0;
        while (split < books - 1 && sum + verses[static_cast<size_t>(split)] <= total / 2)
            sum += verses[static_cast<size_t>(split++)];
        split = std::max(split, 1);
        secondManager = plainManager();
        sword::SWModule* secondModule = bibleModule(*secondManager, name);
        secondModule->addRawFilter(softBreaks_.get());
        second = std::make_unique<BookReader>(*secondModule, name);
        first.touch(0);
        second->touch(split);
        second->touch(books - 1);
    }

    std::vector<SourceBook> firstBooks;
    std::vector<SourceBook> secondBooks;
    std::atomic<bool> cancelled = false;
    std::exception_ptr secondError;
    std::thread worker;
    if (second)
        worker = std::thread([&] {
            try {
                second->read(split, books, secondBooks, {}, cancelled);
            } catch (...) {
                secondError = std::current_exception();
            }
        });
    try {
        first.read(0, split, firstBooks, onBook, cancelled);
    } catch (...) {
        cancelled = true;
        if (worker.joinable())
            worker.join();
        throw;
    }
    if (worker.joinable())
        worker.join();
    if (secondError)
        std::rethrow_exception(secondError);

    ScriptureText text;
    text.language = toQString(module->getLanguage());
    text.books = std::move(firstBooks);
    for (SourceBook& book : secondBooks)
        text.books.push_back(std::move(book));
    return text;
}

std::optional<QStringList> SwordLibrary::localeBookNames(const QString& locale)
{
    QStringList names;
    for (const CanonBook& book : canonBooks) {
        const QString name = localeBookName(locale, QString::fromLatin1(book.englishName));
        if (name.isNull())
            return std::nullopt;
        names << name;
    }
    return names;
}

QString SwordLibrary::localeBookName(const QString& locale, const QString& englishName)
{
    const bool english = locale == QLatin1String("en") || locale.startsWith(QLatin1String("en_"));
    sword::LocaleMgr* locales = sword::LocaleMgr::getSystemLocaleMgr();
    const QByteArray wanted = locale.toUtf8();
    // getLocale answers an unknown name with the default locale, so ask the list first.
    bool available = false;
    for (const sword::SWBuf& name : locales->getAvailableLocales())
        available = available || wanted == name.c_str();
    sword::SWLocale* found = available ? locales->getLocale(wanted.constData()) : nullptr;
    if (!found)
        return english ? englishName : QString();
    return toQString(found->translate(englishName.toUtf8().constData()));
}

} // namespace import
