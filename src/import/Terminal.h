#pragma once

namespace import {

// Whether standard error is a terminal (one file per platform).
bool standardErrorIsTerminal();

} // namespace import
