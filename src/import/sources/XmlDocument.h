// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "import/sources/MarkupNames.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace import {

// An XML source read into memory, so that its kind is found and its text read without opening
// it twice, and so that a bad byte is reported where it stands.
struct XmlDocument {
    QString path; // for messages only
    QByteArray bytes;
};

// Reads the file; throws ImportError when it cannot be read, or when a file that declares no
// other encoding is not UTF-8 (with the line and column of the first bad byte).
XmlDocument loadXmlDocument(const QString& path);

enum class XmlKind { Osis, Zefania, Usx };

// The kind of a document by its root element; throws ImportError for anything else, with file,
// line and column when it is not well-formed.
XmlKind xmlKindOf(const XmlDocument& document);

// A reader over a document, with positions for messages.
class XmlCursor {
public:
    explicit XmlCursor(const XmlDocument& document);
    XmlCursor(const XmlCursor&) = delete;
    XmlCursor& operator=(const XmlCursor&) = delete;

    QXmlStreamReader& reader() { return reader_; }
    QString where() const;
    [[noreturn]] void failHere(const QString& message) const;
    // After a read: a malformed document reports where the parser stopped.
    void checkWellFormed() const;
    // Skips the current element with everything inside it.
    void skipElement();

private:
    QString path_;
    QByteArray buffer_; // shares the document's bytes
    QBuffer device_;
    QXmlStreamReader reader_;
};

// A positive whole number, or 0.
int positiveNumber(QStringView text);

} // namespace import
