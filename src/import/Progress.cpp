#include "import/Progress.h"

#include "import/Terminal.h"

#include <cstdio>

namespace import {

Progress::Progress() : terminal_(standardErrorIsTerminal())
{
    timer_.start();
}

void Progress::step(const QString& what)
{
    if (!terminal_ || timer_.elapsed() < 1000)
        return;
    // \r and clear to the end of the line: one line that changes, not a scrolling log.
    std::fprintf(stderr, "\r\033[K%s", what.toUtf8().constData());
    std::fflush(stderr);
    shown_ = true;
}

void Progress::clear()
{
    if (shown_) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        shown_ = false;
    }
}

} // namespace import
