// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/ScriptureText.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace import {

class SwordSource;

// Reads a named source with the reader for its kind (a folder of USFM or USX files, one such
// file, an OSIS, Zefania or USX file, a Bible app's module file, an installed SWORD module or a
// SWORD module folder), each
// source once however many tables it fills.
class SourceReader {
public:
    // `onBook` hears the source's name and each book as reading reaches it.
    explicit SourceReader(std::function<void(const QString& source, const QString& book)> onBook);
    ~SourceReader();
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;

    // Reads the whole source and keeps it, for a source that fills several tables.
    const ScriptureText& read(const QString& name);
    // Reads the source book by book into `text`, whose sink hears each finished book; nothing
    // is kept (a source kept by read() is handed over from what was kept).
    void stream(const QString& name, ScriptureText& text);
    // What kind of source a name that was read is ("USX (a folder of books)", "MyBible module").
    QString formatOf(const QString& name) const;

private:
    SwordSource& sword();
    void readInto(const QString& name, ScriptureText& text);

    std::function<void(const QString&, const QString&)> onBook_;
    std::unique_ptr<SwordSource> sword_;
    std::map<QString, ScriptureText> read_;
    std::map<QString, QString> formats_;
};

} // namespace import
