// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "importwindow/WorkerThreads.h"

#include <QByteArray>
#include <QtGlobal>

namespace importwindow {

// Qt's regular expressions keep a JIT stack in a thread_local. With the MinGW runtime, a thread
// that ends frees its emulated thread-local storage before the destructors of its thread_local
// objects run, so that destructor frees whatever the freed memory now holds: the window crashed
// as an inspection or an import thread ended. Without the JIT, Qt never touches that stack;
// the few patterns the importer matches lose nothing that counts. Qt reads this once, at the
// first pattern anything compiles (Qt's own classes compile some), which may come before the
// first worker is made, so it is also set as the program loads.
void prepareWorkerThreads()
{
    qputenv("QT_ENABLE_REGEXP_JIT", QByteArrayLiteral("0"));
}

namespace {

const bool preparedAtLoad = [] {
    prepareWorkerThreads();
    return true;
}();

} // namespace

} // namespace importwindow
