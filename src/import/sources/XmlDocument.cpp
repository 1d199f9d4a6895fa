// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/sources/XmlDocument.h"

#include "import/ImportError.h"
#include "import/ScriptureText.h"
#include "import/Utf8File.h"
#include "import/VerseText.h"

#include <QRegularExpression>

namespace import {

namespace {

// True when the document declares an encoding other than UTF-8, or starts with a UTF-16 byte
// order mark: the XML parser decodes those itself.
bool declaresOtherEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    if (!bytes.startsWith("<?xml") && !bytes.startsWith("\xEF\xBB\xBF<?xml"))
        return false;
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return false;
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(bytes.left(end)));
    if (!match.hasMatch())
        return false;
    const QString name = match.captured(1).toLower();
    return name != QLatin1String("utf-8") && name != QLatin1String("utf8");
}

// True when the bytes start as XML does: with a '<' after any white space and UTF-8 mark, or in
// UTF-16.
bool startsLikeXml(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    if (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0'))
        return bytes.contains('<');
    const QByteArray head = (bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3, 256) : bytes.left(256)).trimmed();
    return head.startsWith('<');
}

} // namespace

XmlDocument loadXmlDocument(const QString& path)
{
    XmlDocument document{path, readFileBytes(path, QString())};
    // For any other file an XML parser's words ("Premature end of document") or a byte that is
    // no UTF-8 would not say what is wrong with it.
    if (!startsLikeXml(document.bytes))
        fail(QStringLiteral("%1 is not an OSIS or Zefania XML file, nor a USFM file (which starts with a \\ marker)")
                 .arg(path));
    if (!declaresOtherEncoding(document.bytes)) {
        const QString problem = utf8Problem(path, document.bytes);
        if (!problem.isEmpty())
            fail(problem);
        // A runaway stretch of text is refused before the parser decodes it (500 MB of UTF-8 would
        // be 1 GB of UTF-16 in one piece).
        if (const qsizetype at = firstLongRun(document.bytes, '<', maxVerseBytes + markupAllowance); at >= 0) {
            const TextPosition position = positionOf(document.bytes, at);
            fail(QStringLiteral("%1:%2:%3: %4")
                     .arg(path)
                     .arg(position.line)
                     .arg(position.column)
                     .arg(verseTooLongMessage(QStringLiteral("the text from here to the next tag"))));
        }
    }
    return document;
}

XmlKind xmlKindOf(const XmlDocument& document)
{
    XmlCursor cursor(document);
    QXmlStreamReader& xml = cursor.reader();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("osis"))
                return XmlKind::Osis;
            if (xml.name() == QLatin1String("XMLBIBLE"))
                return XmlKind::Zefania;
            if (xml.name() == QLatin1String("usx"))
                return XmlKind::Usx;
            fail(QStringLiteral("%1 is neither OSIS nor Zefania XML: its root element is <%2>")
                     .arg(document.path, xml.name()));
        }
    }
    cursor.checkWellFormed();
    fail(QStringLiteral("%1 is neither OSIS nor Zefania XML: it has no root element").arg(document.path));
}

XmlCursor::XmlCursor(const XmlDocument& document) : path_(document.path), buffer_(document.bytes)
{
    // Read through a device, the parser decodes a few kilobytes at a time rather than the whole
    // document into UTF-16 at once.
    device_.setBuffer(&buffer_);
    device_.open(QIODevice::ReadOnly);
    reader_.setDevice(&device_);
}

QString XmlCursor::where() const
{
    return QStringLiteral("%1:%2:%3").arg(path_).arg(reader_.lineNumber()).arg(reader_.columnNumber());
}

void XmlCursor::failHere(const QString& message) const
{
    fail(where() + QStringLiteral(": ") + message);
}

void XmlCursor::checkWellFormed() const
{
    if (reader_.hasError())
        failHere(reader_.errorString());
}

void XmlCursor::skipElement()
{
    reader_.skipCurrentElement();
    checkWellFormed();
}

int positiveNumber(QStringView text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace import
