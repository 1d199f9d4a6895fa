#pragma once

#include "import/Progress.h"
#include "import/ScriptureText.h"

#include <QString>

namespace import {

// A folder of USFM files (*.usfm, *.sfm), one book each, named by its \id line. Footnotes,
// cross references, headings, titles and introductions are left out; word-level attributes
// (\w word|strong="H1"\w*) keep only the word.
ScriptureText readUsfmFolder(const QString& folder, const BookProgress& onBook);

} // namespace import
