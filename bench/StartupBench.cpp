// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Start-up to the greeting box shown: the real program against a program that shows one
// QMessageBox and nothing else (OneMessageBox.cpp), started in turn, from the start of the
// process to the X server mapping a window captioned "Information". Needs an X display without
// a window manager (bench/run-all gives it one under Xvfb). STARTUP_BENCH_WRAPPER, when set, is
// a command put in front of both programs (valgrind --tool=callgrind, say); STARTUP_BENCH_PROGRAM
// names another build of the program, to set two builds side by side.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool isGreeting(Display* display, Window window)
{
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool greeting = std::strcmp(name, "Information") == 0;
    XFree(name);
    return greeting;
}

// Milliseconds from starting program to its information box mapped; negative when it never came.
double millisecondsToGreeting(Display* display, const QString& program)
{
    // Nothing of an earlier run may count.
    XSync(display, True);

    QStringList command = QProcess::splitCommand(QString::fromLocal8Bit(std::getenv("STARTUP_BENCH_WRAPPER")));
    command << program;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());

    QEventLoop loop;
    double elapsed = -1;
    std::chrono::steady_clock::time_point started;
    // Xlib may already have read further events into its queue: take every one queued.
    const auto takeEvents = [&] {
        while (elapsed < 0 && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && isGreeting(display, event.xmap.window)) {
                elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                loop.quit();
            }
        }
    };
    QSocketNotifier fromServer(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(&fromServer, &QSocketNotifier::activated, &loop, takeEvents);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(std::chrono::minutes(2), &loop, &QEventLoop::quit);

    started = std::chrono::steady_clock::now();
    process.start(command.takeFirst(), command);
    loop.exec();
    process.terminate();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    return elapsed;
}

void StartupToGreetingAgainstOneBox(benchmark::State& state)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no X display");
        return;
    }
    // A window that went away before its name was read is no error of ours.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const char* other = std::getenv("STARTUP_BENCH_PROGRAM");
    const QString programs[]
        = {other ? QString::fromLocal8Bit(other) : QStringLiteral(PUSTAKORA_PROGRAM), QStringLiteral(ONE_BOX_PROGRAM)};
    std::vector<double> times[2];
    bool programFirst = true;
    for (auto _ : state) {
        // In turn, each first every other time, so that a change in the machine's load falls on
        // both alike.
        for (int i = 0; i < 2; ++i) {
            const int which = programFirst ? i : 1 - i;
            const double ms = millisecondsToGreeting(display, programs[which]);
            if (ms < 0) {
                state.SkipWithError("no greeting box mapped");
                XCloseDisplay(display);
                return;
            }
            times[which].push_back(ms);
        }
        programFirst = !programFirst;
        state.SetIterationTime(times[0].back() / 1000);
    }
    XCloseDisplay(display);
    state.counters["program_ms"] = median(times[0]);
    state.counters["one_box_ms"] = median(times[1]);
    state.counters["ratio"] = median(times[0]) / median(times[1]);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Under a wrapper such as callgrind one start of each is enough: its counts repeat.
    benchmark::RegisterBenchmark("StartupToGreetingAgainstOneBox", StartupToGreetingAgainstOneBox)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(std::getenv("STARTUP_BENCH_WRAPPER") ? 1 : 21);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
