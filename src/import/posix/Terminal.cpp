/*
 * Whether standard error is a terminal, by POSIX isatty on its descriptor.
 */
#include "import/Terminal.h"

#include <unistd.h>

namespace import {

bool standardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

} // namespace import
