#pragma once

#include "import/ScriptureText.h"
#include "import/XmlDocument.h"

#include <QString>

#include <functional>

namespace import {

// Zefania: BIBLEBOOK bnumber / CHAPTER cnumber / VERS vnumber; notes, cross references and
// media left out. A verse range (vnumber="3-4") is one row under its first verse.
ScriptureText readZefania(const XmlDocument& document, const std::function<void(const QString&)>& onBook);

} // namespace import
