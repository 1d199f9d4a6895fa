// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "support/TempDir.h"

#include <QProcess>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// Runs a scope under another user locale: sets LC_ALL (and LOCPATH for a locale built here with
// localedef, e.g. en_US in ISO-8859-1, which no Debian system has installed by default), and puts
// the environment back afterwards. Only what reads the environment anew sees it.
class ScopedLocale {
public:
    // An installed locale such as "C.UTF-8".
    explicit ScopedLocale(const std::string& name) { enter(name, std::nullopt); }

    // Builds the locale from its source and character map into a folder of its own.
    ScopedLocale(const std::string& source, const std::string& charmap)
    {
        folder_ = std::make_unique<TempDir>();
        const std::string name = source + "." + charmap;
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QString::fromStdString(source), QStringLiteral("-f"),
                         QString::fromStdString(charmap), QString::fromStdString(folder_->file(name))});
        localedef.waitForFinished(60000);
        // localedef also exits non-zero for mere warnings; the built folder is what counts.
        if (!std::filesystem::exists(folder_->file(name) + "/LC_CTYPE"))
            throw std::runtime_error("localedef could not build " + name + ": "
                                     + localedef.readAllStandardError().toStdString());
        enter(name, folder_->path());
    }

    ~ScopedLocale()
    {
        restore("LC_ALL", oldLcAll_);
        restore("LOCPATH", oldLocPath_);
    }

    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    static std::optional<std::string> get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    void enter(const std::string& name, const std::optional<std::string>& locPath)
    {
        oldLcAll_ = get("LC_ALL");
        oldLocPath_ = get("LOCPATH");
        setenv("LC_ALL", name.c_str(), 1);
        restore("LOCPATH", locPath);
    }

    std::unique_ptr<TempDir> folder_;
    std::optional<std::string> oldLcAll_;
    std::optional<std::string> oldLocPath_;
};
