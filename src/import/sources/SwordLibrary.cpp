// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/SwordLibrary.h"

#include "import/ImportError.h"
#include "import/Utf8File.h"
#include "import/sources/SwordSource.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

namespace import {

namespace {

// Whether `path`, links followed, is `root` or lies inside it (both canonical, `root` without a
// trailing slash).
bool liesInside(const QString& path, const QString& root)
{
    // canonicalFilePath follows links and is empty for a path that does not exist, a dangling link
    // included, so such a path counts as outside. With root "/a/lib", "/a/lib2/x" fails the prefix
    // test because of the added slash.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && (canonical == root || canonical.startsWith(root + QLatin1Char('/')));
}

} // namespace

bool isSwordLibrary(const QString& folder)
{
    // Only a mods.d folder is looked for; modules/ is not checked.
    return QFileInfo(QDir(folder).filePath(QStringLiteral("mods.d"))).isDir();
}

std::optional<ModuleChoice> splitModuleChoice(const QString& name)
{
    // The slash is found in the normalized name, but the container keeps the name's own
    // separators. The positions match because each separator is replaced one for one. "lib/KJV"
    // gives {"lib", "KJV"}; "/KJV", "lib/" and a name that exists give nothing.
    const QString normal = QDir::fromNativeSeparators(name);
    const qsizetype slash = normal.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || slash == normal.size() - 1 || QFileInfo::exists(name))
        return std::nullopt;
    return ModuleChoice{name.left(slash), normal.mid(slash + 1)};
}

std::optional<ModuleChoice> swordLibraryChoice(const QString& name)
{
    std::optional<ModuleChoice> choice = splitModuleChoice(name);
    // Kept only when the container is a library folder.
    if (choice && !(QFileInfo(choice->container).isDir() && isSwordLibrary(choice->container)))
        choice.reset();
    return choice;
}

void checkSwordConf(const QString& file, const QString& shownName, const QString& container)
{
    const QString conf = readUtf8File(file, QStringLiteral("the module's conf"));
    for (QString line : conf.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        // The key is the text before the first '=', and the value is everything after it. A line
        // with no '=' is all key and has an empty value.
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        auto refuse = [&](const QString& why) {
            fail(QStringLiteral("%1: %2 %3; the %4 is refused").arg(shownName, key, why, container));
        };
        // Refused whatever the value, even an empty one, with the key matched in any case.
        if (key.compare(QLatin1String("AbsoluteDataPath"), Qt::CaseInsensitive) == 0
            || key.compare(QLatin1String("PrefixPath"), Qt::CaseInsensitive) == 0)
            refuse(QStringLiteral("names a folder outside the %1").arg(container));
        if (key.compare(QLatin1String("DataPath"), Qt::CaseInsensitive) == 0) {
            // Backslashes become slashes before the test. "./modules/texts/kjv/" passes, while
            // "./modules/../x" and "/etc/x" are refused.
            const QString data = QString(value).replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (!data.startsWith(QLatin1String("./modules/")) || data.contains(QLatin1String("..")))
                refuse(QStringLiteral("\"%1\" is not a folder under the %2's modules/").arg(value, container));
        }
    }
}

QString chooseModule(SwordSource& sword, const QString& shownName, const QString& module)
{
    const std::vector<ModuleInfo> bibles = sword.bibleModules();
    QStringList names;
    for (const ModuleInfo& info : bibles)
        names << info.name;
    if (names.isEmpty())
        fail(QStringLiteral("%1 holds SWORD modules but no Bible text among them").arg(shownName));
    // With no module named, the folder must hold exactly one Bible module. With KJV and WEB, the
    // message suggests folder/KJV.
    if (module.isEmpty()) {
        if (names.size() > 1)
            fail(QStringLiteral("%1 holds %2 SWORD Bible modules (%3); name one as %1/MODULE, e.g. %1/%4")
                     .arg(shownName)
                     .arg(names.size())
                     .arg(names.join(QStringLiteral(", ")), names.front()));
        return names.front();
    }
    if (!sword.hasModule(module))
        fail(QStringLiteral("%1 holds no SWORD Bible module named %2; it holds %3")
                 .arg(shownName, module, names.join(QStringLiteral(", "))));
    return module;
}

void readSwordLibrary(const QString& folder, const QString& module, ScriptureText& text, const BookProgress& onBook)
{
    // An empty canonical path means the folder does not exist.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || !isSwordLibrary(folder))
        fail(QStringLiteral("%1 is no SWORD module folder (it holds no mods.d/)").arg(folder));
    const QDir library(root);
    // SWORD reads a mods.conf in place of mods.d/ when there is one.
    if (QFileInfo::exists(library.filePath(QStringLiteral("mods.conf"))))
        fail(QStringLiteral("%1: mods.conf is not read; the folder is refused").arg(folder));
    // SWORD loads every conf in mods.d/, not only the chosen module's.
    QDirIterator confs(library.filePath(QStringLiteral("mods.d")), {QStringLiteral("*.conf")},
                       QDir::Files | QDir::System | QDir::Hidden);
    while (confs.hasNext()) {
        const QString conf = confs.next();
        // Messages show the folder as the user gave it, not its canonical path.
        const QString shown = QDir(folder).filePath(QStringLiteral("mods.d/") + confs.fileName());
        if (!liesInside(conf, root))
            fail(QStringLiteral("%1 links to a file outside the folder; the folder is refused").arg(shown));
        checkSwordConf(conf, shown, QStringLiteral("folder"));
    }

    // The manager is opened on the canonical root only after every conf has passed.
    SwordSource sword(root);
    const QString chosen = chooseModule(sword, folder, module);
    // The module's files are read only when no link among them leads out of the folder (a dangling
    // one included: it may lead anywhere by the time SWORD opens it).
    const QString data = sword.dataPathOf(chosen);
    // The data folder itself is checked along with everything under it. An empty data path is
    // refused too, as its canonical path is empty.
    QStringList paths{data};
    QDirIterator files(data, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        paths << files.next();
    for (const QString& path : paths)
        if (!liesInside(path, root))
            fail(QStringLiteral("%1: %2 leads outside the folder; the folder is refused").arg(folder, path));
    // SWORD reads the module only after every check above has passed.
    sword.read(chosen, text, onBook);
}

} // namespace import
