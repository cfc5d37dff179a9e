#include "platform/db/StopSignals.h"

#include "platform/db/Attach.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>

namespace db {

namespace {

// Write end of the pipe the handler reports on, read by the watcher thread.
volatile sig_atomic_t g_wakeFd = -1;
// Write end of the pipe the watcher reports on to the program's event loop (-1 for a tool).
std::atomic<int> g_reportFd{-1};
// Removed before the process ends (empty: nothing).
char g_partial[PATH_MAX] = {};
// A stop signal has come.
std::atomic<bool> g_stopRequested{false};
// A tool is being stopped: its main thread must not end the process its own way meanwhile.
std::atomic<bool> g_toolStopping{false};

extern "C" void onStopSignal(int sig)
{
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_wakeFd, &b, 1);  // a full pipe drops it
    errno = saved;
}

// A tool ends on the signal, but never from inside the handler: a process that dies in the middle
// of a Firebird call can leave a mutex of the embedded engine's shared memory (/tmp/firebird)
// locked, and every later process on the machine then waits for it forever. So the watcher first
// shuts the client library down (every attachment is let go cleanly), removes the half-written file
// and only then takes the signal's default action.
[[noreturn]] void stopTool(unsigned char sig)
{
    fb_shutdown(5000, fb_shutrsn_app_stopped);
    if (g_partial[0])
        ::unlink(g_partial);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::kill(::getpid(), sig);
    for (;;)
        ::pause();
}

// The signal's work that cannot be done in its handler. Whatever the main thread is doing with the
// databases stops at once: an attach gives up, the running statement is cancelled (a program's
// event loop, held by them, would otherwise see the signal only once they end). Then a program's
// event loop is told, or a tool ends.
void watcher(int readFd)
{
    for (;;) {
        unsigned char sig = 0;
        const ssize_t n = ::read(readFd, &sig, 1);
        if (n != 1) {
            if (n < 0 && errno == EINTR)
                continue;
            return;
        }
        const int report = g_reportFd;
        g_toolStopping = report < 0;
        g_stopRequested = true;
        CancelAllDatabaseWork();
        if (report < 0)
            stopTool(sig);
        [[maybe_unused]] const ssize_t w = ::write(report, &sig, 1);
    }
}

// The main thread, cancelled by the shutdown, may reach exit() first: it waits there for the
// signal instead, so the process still ends as the signal says.
extern "C" void waitWhileStopping()
{
    while (g_toolStopping)
        ::pause();
}

// Asked before the library shuts its connections down; refusing leaves them to the program.
int refuseSignalShutdown(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

// The handler and its watcher, once.
bool install()
{
    if (g_wakeFd >= 0)
        return true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;  // the signals keep their default action
    try {
        std::thread(watcher, fds[0]).detach();
    } catch (const std::system_error&) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    g_wakeFd = fds[1];
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
    return true;
}

}  // namespace

void EndProcessOnStopSignals()
{
    if (install())
        std::atexit(waitWhileStopping);
}

bool StopRequested()
{
    return g_stopRequested;
}

void RemoveOnStopSignal(const QString& path)
{
    // The first byte goes last: a signal meanwhile sees no name or the whole one.
    const QByteArray name = QFile::encodeName(path);
    g_partial[0] = '\0';
    if (name.isEmpty() || name.size() >= PATH_MAX)
        return;
    std::memcpy(g_partial + 1, name.constData() + 1, size_t(name.size()));
    g_partial[0] = name[0];
}

int ReportStopSignals()
{
    static int readFd = -1;
    if (readFd >= 0)
        return readFd;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    g_reportFd = fds[1];
    if (!install()) {
        g_reportFd = -1;
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    readFd = fds[0];
    return readFd;
}

}  // namespace db
