#pragma once

#include "import/Progress.h"
#include "import/ScriptureText.h"

#include <QString>

namespace import {

enum class XmlKind { Osis, Zefania };

// The kind of an XML file by its root element; throws ImportError for anything else, with file,
// line and column when the file is not well-formed.
XmlKind xmlKindOf(const QString& path);

// OSIS: verses as containers (<verse osisID>) or milestones (<verse sID/> .. <verse eID/>);
// notes, titles and speaker labels left out.
ScriptureText readOsis(const QString& path, const BookProgress& onBook);

// Zefania: BIBLEBOOK bnumber / CHAPTER cnumber / VERS vnumber; notes left out.
ScriptureText readZefania(const QString& path, const BookProgress& onBook);

} // namespace import
