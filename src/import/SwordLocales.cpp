// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/SwordLocales.h"

#include "import/Canon.h"

#include <localemgr.h>
#include <stringmgr.h>
#include <swlocale.h>

#include <cstring>

namespace import {

namespace {

// A SWORD built without ICU (the Windows build) leaves out every UTF-8 locale (Arabic, Russian,
// Chinese...) unless its string manager says it handles UTF-8; Qt handles it for SWORD here.
class QtStringMgr : public sword::StringMgr {
public:
    char* upperUTF8(char* text, unsigned int max = 0) const override
    {
        const QByteArray upper = QString::fromUtf8(text).toUpper().toUtf8();
        const std::size_t room = max ? max : std::strlen(text) + 1;
        if (std::size_t(upper.size()) < room) // a text that would grow past its buffer stays as it is
            std::memcpy(text, upper.constData(), std::size_t(upper.size()) + 1);
        return text;
    }

protected:
    bool supportsUnicode() const override { return true; }
};

void useUtf8Locales()
{
    static const bool ready = [] {
        if (!sword::StringMgr::hasUTF8Support()) {
            sword::StringMgr::setSystemStringMgr(new QtStringMgr);
            sword::LocaleMgr::setSystemLocaleMgr(new sword::LocaleMgr()); // reads the locales again
        }
        return true;
    }();
    (void)ready;
}

QString toQString(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

} // namespace

std::optional<QStringList> swordBookNames(const QString& locale)
{
    QStringList names;
    for (const CanonBook& book : canonBooks) {
        const QString name = swordBookName(locale, QString::fromLatin1(book.englishName));
        if (name.isNull())
            return std::nullopt;
        names << name;
    }
    return names;
}

QString swordBookName(const QString& locale, const QString& englishName)
{
    const bool english = locale == QLatin1String("en") || locale.startsWith(QLatin1String("en_"));
    useUtf8Locales();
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

void settleSwordLocales()
{
    useUtf8Locales();
}

QStringList swordLocaleNames()
{
    useUtf8Locales();
    QStringList names;
    for (const sword::SWBuf& name : sword::LocaleMgr::getSystemLocaleMgr()->getAvailableLocales())
        names << toQString(name.c_str());
    names.sort();
    names.removeDuplicates();
    return names;
}

} // namespace import
