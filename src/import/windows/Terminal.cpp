/*
 * Tells whether standard error goes to a console, through _isatty.
 */
#include "import/Terminal.h"

#include <io.h>
#include <stdio.h>

namespace import {

bool standardErrorIsTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

} // namespace import
