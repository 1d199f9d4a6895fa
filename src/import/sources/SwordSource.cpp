// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/SwordSource.h"

#include "import/Canon.h"
#include "import/ImportError.h"
#include "import/Interrupt.h"
#include "import/SwordLocales.h"
#include "import/Utf8File.h"
#include "import/VerseText.h"
#include "import/sources/OsisSource.h"

#include <markupfiltmgr.h>
#include <swfilter.h>
#include <swmgr.h>
#include <swbuf.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>
#include <ztext.h>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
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

} // namespace

// Some modules' sources (those converted from Strong's-tagged USFM) lost the space after a note
// or added words that stood between two words ("God</w><note>…</note><w lemma=…>created",
// "Moses,<note>…</note><w lemma=…>and", "que es</transChange><w lemma=…>Ramat"); osis2mod keeps
// what it is given. The space goes back only where the loss is sure:
// - the entry keeps its other tagged words apart with spaces (not Chinese, not Thai);
// - the next word carries a lemma: a Strong's-tagged word is a whole word of the dictionary, while
//   a bare <w> may be a part of one (a Korean particle, "하나님</w><note/><w>께서");
// - the text before the span does not end in a joiner or a dash (a Persian zero-width non-joiner,
//   a Hebrew maqaf, a hyphen), which hold the two words together on purpose.
// Any such end followed by white space or untagged text is left as stored.
QString restoreLostSpaces(QString entry)
{
    if (!entry.contains(u"</w> <w"))
        return entry;
    // The last character of text before `at`, tags skipped; a null QChar when there is none.
    auto textBefore = [&](qsizetype at) {
        for (qsizetype i = at - 1; i >= 0; --i) {
            if (entry[i] == QLatin1Char('>')) {
                const qsizetype open = entry.lastIndexOf(QLatin1Char('<'), i);
                if (open < 0)
                    return entry[i];
                i = open;
                continue;
            }
            return entry[i];
        }
        return QChar();
    };
    auto holdsWordsTogether = [](QChar c) {
        return c.isNull() || c.category() == QChar::Other_Format || c.category() == QChar::Punctuation_Dash;
    };
    struct Span {
        QStringView start;
        QStringView end;
        bool contentKept; // added words stay in the verse, a note's content does not
    };
    for (const Span span : {Span{u"<note", u"</note>", false}, Span{u"<transChange", u"</transChange>", true}}) {
        for (qsizetype at = entry.indexOf(span.end); at >= 0; at = entry.indexOf(span.end, at + 1)) {
            const qsizetype spanStart = span.contentKept ? at : entry.lastIndexOf(span.start, at);
            if (holdsWordsTogether(textBefore(spanStart < 0 ? at : spanStart)))
                continue;
            qsizetype j = at + span.end.size();
            // The space goes after closing punctuation that follows the note ("Omega,” says") and
            // before opening punctuation ("God, “who").
            qsizetype insertAt = j;
            bool opened = false;
            while (j < entry.size()) {
                const QChar c = entry[j];
                if (c == QLatin1Char('<')) {
                    const QStringView rest = QStringView(entry).mid(j);
                    if (rest.size() > 2 && rest.startsWith(u"<w")
                        && (rest[2] == QLatin1Char(' ') || rest[2] == QLatin1Char('>'))) {
                        const qsizetype close = entry.indexOf(QLatin1Char('>'), j);
                        const QStringView tag = QStringView(entry).mid(j, close < 0 ? 0 : close - j);
                        if (tag.contains(u" lemma="))
                            entry.insert(insertAt, QLatin1Char(' '));
                        break;
                    }
                    if (rest.startsWith(u"<note"))
                        break;
                    const qsizetype close = entry.indexOf(QLatin1Char('>'), j);
                    if (close < 0)
                        break;
                    j = close + 1;
                    continue;
                }
                if (c.isSpace() || !c.isPunct())
                    break;
                const QChar::Category category = c.category();
                if (category == QChar::Punctuation_InitialQuote || category == QChar::Punctuation_Open)
                    opened = true;
                else if (!opened)
                    insertAt = j + 1;
                ++j;
            }
        }
    }
    return entry;
}

namespace {

QString toQString(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

std::unique_ptr<sword::SWMgr> plainManager(const QString& folder)
{
    // Before the manager makes its modules' keys, which cache the locale manager's locales.
    settleSwordLocales();
    auto* filters = new sword::MarkupFilterMgr(sword::FMT_PLAIN);
    auto manager = folder.isEmpty() ? std::make_unique<sword::SWMgr>(filters)
                                    : std::make_unique<sword::SWMgr>((folder + QLatin1Char('/')).toUtf8().constData(), true,
                                                                     filters, false, false);
    for (const auto& option : plainOptions)
        manager->setGlobalOption(option[0], option[1]);
    return manager;
}

} // namespace

SwordSource::SwordSource() : manager_(plainManager({})) {}

SwordSource::SwordSource(const QString& folder) : folder_(folder), manager_(plainManager(folder)) {}

SwordSource::~SwordSource() = default;

std::vector<ModuleInfo> SwordSource::bibleModules()
{
    std::vector<ModuleInfo> modules;
    for (const auto& [name, module] : manager_->getModules()) {
        if (std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0)
            continue;
        QString folder = toQString(module->getConfigEntry("PrefixPath"));
        if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        modules.push_back(
            {toQString(name.c_str()), toQString(module->getLanguage()), toQString(module->getDescription()), folder});
    }
    return modules;
}

bool SwordSource::hasModule(const QString& name)
{
    const sword::SWModule* module = manager_->getModule(name.toUtf8().constData());
    return module && std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) == 0;
}

QString SwordSource::dataPathOf(const QString& name)
{
    const sword::SWModule* module = manager_->getModule(name.toUtf8().constData());
    return module ? toQString(module->getConfigEntry("AbsoluteDataPath")) : QString();
}

namespace {

sword::SWModule* bibleModule(sword::SWMgr& manager, const QString& name)
{
    sword::SWModule* module = manager.getModule(name.toUtf8().constData());
    if (!module)
        throw ImportError(QStringLiteral("no SWORD module named %1 (pustakora-import --list shows the installed ones)")
                              .arg(name)
                              .toStdString());
    if (std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0)
        throw ImportError(QStringLiteral("SWORD module %1 is not a Bible text (it is of type \"%2\")")
                              .arg(name, toQString(module->getType()))
                              .toStdString());
    // A locked module's conf has the key's line with no key: its entries would be read as noise.
    if (const char* key = module->getConfigEntry("CipherKey"); key && !*key)
        throw ImportError(QStringLiteral("SWORD module %1 is locked: its conf has no key after CipherKey=; put the key its "
                                         "publisher gave there and import again")
                              .arg(name)
                              .toStdString());
    return module;
}

// SourceType=OSIS, or a module with no SourceType that osis2mod made: osis2mod leaves its mark
// in the heading of the first testament it fills, the New Testament's in a module without the Old.
bool isOsisModule(sword::SWModule& module)
{
    if (module.getMarkup() == sword::FMT_OSIS)
        return true;
    const char* declared = module.getConfigEntry("SourceType");
    if (declared && *declared)
        return false;
    const std::unique_ptr<sword::SWKey> owner(module.createKey());
    auto* key = dynamic_cast<sword::VerseKey*>(owner.get());
    if (!key)
        return false;
    key->setIntros(true);
    key->setAutoNormalize(false);
    for (const char testament : {1, 2}) {
        key->setTestament(testament);
        key->setBook(0);
        key->setChapter(0);
        key->setVerse(0);
        module.setKey(*key);
        const char* heading = module.getRawEntry();
        if (heading && std::strstr(heading, "x-osis2mod"))
            return true;
    }
    return false;
}

// SWORD's tidying of a stored entry's line ends, which getRawEntry applies to every entry.
struct EntryTidying : sword::SWModule {
    using sword::SWModule::prepText;
};

// A stored entry as getRawEntry gives it. A compressed module's entry is read from its blocks
// here, as SWORD reads it, and only an entry with a line end in it goes through SWORD's
// byte-by-byte tidying, which otherwise changes nothing but the spaces at the end: that tidying
// was a fifth of a whole import's work. Other kinds of module are read by SWORD itself.
class StoredEntries {
public:
    explicit StoredEntries(sword::SWModule& module) : module_(module), compressed_(dynamic_cast<sword::zText*>(&module)) {}

    // The entry at `key`, which is the module's own key, set where wanted.
    const char* at(const sword::VerseKey& key)
    {
        if (!compressed_)
            return module_.getRawEntry();
        long start = 0;
        unsigned short size = 0;
        unsigned long block = 0;
        compressed_->findOffset(key.getTestament(), key.getTestamentIndex(), &start, &size, &block);
        entry_ = "";
        compressed_->zReadText(key.getTestament(), start, size, block, entry_);
        module_.rawFilter(entry_, &key); // a cipher's, where the module has one
        const std::size_t length = std::strlen(entry_.c_str());
        if (std::memchr(entry_.c_str(), '\n', length) || std::memchr(entry_.c_str(), '\r', length)) {
            EntryTidying::prepText(entry_);
            return entry_.c_str();
        }
        // Without line ends the tidying keeps the text up to its first NUL and drops the spaces at
        // its end (all but the first character).
        std::size_t kept = length;
        while (kept > 1 && entry_.c_str()[kept - 1] == ' ')
            --kept;
        entry_.setSize(static_cast<unsigned long>(kept));
        return entry_.c_str();
    }

private:
    sword::SWModule& module_;
    sword::zText* compressed_;
    sword::SWBuf entry_;
};

// One module instance reading books; each thread has its own.
class BookReader {
public:
    BookReader(sword::SWModule& module, const QString& name)
        : module_(module),
          name_(name),
          keyOwner_(module.createKey()),
          // OSIS entries are read by this program's own OSIS rules, whatever filters the module's
          // conf lists; ThML and GBF go through SWORD's plain rendering. Asked before the key
          // below becomes the module's.
          osis_(isOsisModule(module)),
          entries_(module)
    {
        key_ = dynamic_cast<sword::VerseKey*>(keyOwner_.get());
        if (!key_)
            throw ImportError(QStringLiteral("SWORD module %1 is not arranged by verse").arg(name).toStdString());
        // Intros on: verse 0 of each chapter is read too, for its count.
        key_->setIntros(true);
        key_->setAutoNormalize(false);
        // The module reads from this key itself: moving it moves the module, with no copy of
        // the key made and destroyed for every verse.
        key_->setPersist(true);
        module_.setKey(key_);
        system_
            = sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(key_->getVersificationSystem());
        if (!system_)
            throw ImportError(QStringLiteral("SWORD module %1 uses an unknown versification").arg(name).toStdString());
        module_.setProcessEntryAttributes(false);
        // Made here, before any second thread runs: making a key looks up SWORD's shared locales.
        previousKey_.reset(dynamic_cast<sword::VerseKey*>(module_.createKey()));
        if (previousKey_) {
            previousKey_->setIntros(false);
            previousKey_->setAutoNormalize(false);
        }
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
    int verseZeroTextsLeftOut() const { return verseZeroTextsLeftOut_; }

    // Reads one entry, so that the module opens its files for that book now, on this thread.
    void touch(int book)
    {
        position(*key_, book, 1, 1);
        module_.getRawEntry();
    }

    // The book `b`, with verses or none, goes to `deliver` when it is read; nothing does when the
    // reading is cancelled.
    void read(int b, const std::function<void(SourceBook&&)>& deliver, const BookProgress& onBook,
              const std::atomic<bool>& cancelled)
    {
        const sword::VersificationMgr::Book* book = system_->getBook(b);
        const QString osisId = toQString(book->getOSISName());
        const QString englishName = toQString(book->getLongName());
        if (onBook)
            onBook(englishName);
        SourceBook target{osisId, canonIndexOfOsisId(osisId), englishName, {}, name_ + QLatin1Char(' ') + osisId, false};
        BookBuilder builder(target);
        std::string previous;
        for (int chapter = 1; chapter <= book->getChapterMax(); ++chapter) {
            // Verse 0 holds the chapter's start and its title (a psalm's superscription):
            // not a verse, as an OSIS file's Ps.3.0 is not; text there is counted for a note.
            position(*key_, b, chapter, 0);
            if (const char* title = storedEntry(); title && *title) {
                auto where = [&] { return QStringLiteral("%1 %2 %3:0").arg(name_, osisId).arg(chapter); };
                if (!text(title, where).isEmpty())
                    ++verseZeroTextsLeftOut_;
            }
            for (int verse = 1; verse <= book->getVerseMax(chapter); ++verse) {
                if (cancelled)
                    return;
                checkInterrupt();
                position(*key_, b, chapter, verse);
                // The entry as stored: a verse the module does not have is empty.
                const char* raw = storedEntry();
                if (!raw || !*raw) {
                    previous.clear();
                    continue;
                }
                auto where = [&] { return QStringLiteral("%1 %2 %3:%4").arg(name_, osisId).arg(chapter).arg(verse); };
                // A range stored once and linked to its other verses is one row, under its
                // first verse, as the other formats give it.
                if (verse > 1 && previous == raw && linkedToPrevious(b, chapter, verse))
                    continue;
                previous = raw;
                builder.add(chapter, verse, text(raw, where), where);
            }
            previous.clear();
        }
        // An empty book too: whoever puts books in order then knows it is not still to come.
        deliver(std::move(target));
    }

private:
    // The entry at the key. ThML and GBF entries are rendered by SWORD from the module's own
    // reading of them, so they are read by SWORD too.
    const char* storedEntry() { return osis_ ? entries_.at(*key_) : module_.getRawEntry(); }

    template <typename Where>
    QString text(const char* raw, Where&& where)
    {
        // A runaway entry is refused before it is made UTF-16: a stretch of text with no tag in it
        // (stored OSIS), or rendered text with more than a verse's worth besides white space.
        auto refuseLong = [&](QByteArrayView bytes, char markup) {
            if (firstLongRun(bytes, markup, maxVerseBytes + markupAllowance) >= 0)
                fail(QStringLiteral("%1: %2").arg(where(), verseTooLongMessage(QStringLiteral("the entry"))));
        };
        if (!osis_) {
            const sword::SWBuf rendered = module_.renderText();
            refuseLong(QByteArrayView(rendered.c_str(), rendered.length()), '\0');
            return VerseText::finished(toQString(rendered.c_str()));
        }
        refuseLong(QByteArrayView(raw, static_cast<qsizetype>(std::strlen(raw))), '<');
        QString problem;
        const std::optional<QString> text = osisEntryText(restoreLostSpaces(toQString(raw)), &problem);
        if (!text)
            fail(QStringLiteral("%1: the stored OSIS text is not well-formed: %2").arg(where(), problem));
        return *text;
    }

    bool linkedToPrevious(int book, int chapter, int verse)
    {
        if (!previousKey_)
            return false;
        position(*previousKey_, book, chapter, verse - 1);
        return module_.isLinked(previousKey_.get(), key_);
    }

    void position(sword::VerseKey& key, int book, int chapter, int verse)
    {
        const int oldTestamentBooks = system_->getBMAX()[0];
        key.setTestament(book < oldTestamentBooks ? 1 : 2);
        key.setBook(static_cast<char>(book < oldTestamentBooks ? book + 1 : book - oldTestamentBooks + 1));
        key.setChapter(chapter);
        key.setVerse(verse);
    }

    sword::SWModule& module_;
    QString name_;
    std::unique_ptr<sword::SWKey> keyOwner_;
    sword::VerseKey* key_ = nullptr;
    std::unique_ptr<sword::VerseKey> previousKey_;
    const sword::VersificationMgr::System* system_ = nullptr;
    const bool osis_;
    StoredEntries entries_;
    int verseZeroTextsLeftOut_ = 0;
};

} // namespace

void SwordSource::read(const QString& name, ScriptureText& text, const BookProgress& onBook)
{
    sword::SWModule* module = bibleModule(*manager_, name);
    BookReader first(*module, name);
    const sword::VersificationMgr::System& system = first.system();
    // Known before the first book, as the book names are chosen from it.
    text.language = toQString(module->getLanguage());
    // The names are chosen now, on this thread alone: the translations SWORD's locales cache are
    // shared with the second reader below.
    if (text.sink)
        text.sink->begin(text);

    // Reading and rendering are nearly all of the work, and a module instance reads on one thread
    // at a time: a second instance, of a manager of its own, reads on a second core. Each reader
    // takes the next book neither has taken, so that neither waits while the other has work left,
    // however the work falls (this thread also writes). Everything shared (the versification and
    // locale managers, the files both instances open) is set up here, before the second thread
    // starts.
    const int books = system.getBookCount();
    std::unique_ptr<sword::SWMgr> secondManager;
    std::unique_ptr<BookReader> second;
    if (std::thread::hardware_concurrency() > 1 && books > 1) {
        secondManager = plainManager(folder_);
        sword::SWModule* secondModule = bibleModule(*secondManager, name);
        second = std::make_unique<BookReader>(*secondModule, name);
        for (BookReader* reader : {&first, second.get()}) {
            reader->touch(0);
            reader->touch(books - 1);
        }
    }

    if (text.sink && text.canonicalOrderWanted) {
        // Every book of the versification is handed over, empty or not; some versifications put
        // books of the 66 out of canonical order (the general letters before Romans).
        std::vector<int> toCome;
        for (int b = 0; b < books; ++b)
            if (const int canon = canonIndexOfOsisId(toQString(system.getBook(b)->getOSISName())); canon >= 0)
                toCome.push_back(canon);
        text.booksToCome = std::move(toCome);
    }

    // The books go on in the module's order, each as soon as it and all before it are read: a
    // book read early waits in `waiting` until this thread hands it over, between its own books.
    std::atomic<int> nextBook = 0;
    std::mutex waitingMutex;
    std::vector<std::optional<SourceBook>> waiting(static_cast<size_t>(books));
    int handedOver = 0;
    auto keep = [&](int b) {
        return [&, b](SourceBook&& book) {
            const std::lock_guard lock(waitingMutex);
            waiting[static_cast<size_t>(b)] = std::move(book);
        };
    };
    auto handOver = [&] {
        for (;;) {
            std::optional<SourceBook> book;
            {
                const std::lock_guard lock(waitingMutex);
                if (handedOver == books || !waiting[static_cast<size_t>(handedOver)])
                    return;
                book = std::move(waiting[static_cast<size_t>(handedOver)]);
                waiting[static_cast<size_t>(handedOver++)].reset();
            }
            addFinishedBook(text, std::move(*book));
        }
    };

    std::atomic<bool> cancelled = false;
    std::exception_ptr secondError;
    // This thread, which tells what it reads, takes the first book: progress starts at the start.
    const int firstTaken = nextBook++;
    std::thread worker;
    if (second)
        worker = std::thread([&] {
            try {
                for (int b = nextBook++; b < books && !cancelled; b = nextBook++)
                    second->read(b, keep(b), {}, cancelled);
            } catch (...) {
                secondError = std::current_exception();
                cancelled = true;
            }
        });
    try {
        for (int b = firstTaken; b < books && !cancelled; b = nextBook++) {
            first.read(b, keep(b), onBook, cancelled);
            handOver();
        }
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

    text.verseZeroTextsLeftOut += first.verseZeroTextsLeftOut() + (second ? second->verseZeroTextsLeftOut() : 0);
    handOver();
}

} // namespace import
